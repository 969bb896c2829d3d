// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// A press that did nothing, told as a desktop notification: which text for which reason, at most one
// per reason a minute, composed on the main thread, and not at all when the user turned it off.
#include "ListenerFixture.h"

#include "DroppedPressNotices.h"
#include "SteppingClock.h"
#include "TargetApplications.h"

#include <deque>

using namespace Platform;
using namespace TargetApplications;
using Shown = Doubles::RecordingDesktopNotifications::Shown;
using Reason = DroppedPressNotices::Reason;

namespace {

const MIDIPacketList kPlayStop = MIDIPacketList::withPackets({{0xF0, 0x7D, 0x03, 0xF7}});
const char* const kNotRunningBody = " is not running. Choose your music application in Cuebolt's settings.";

struct DroppedCase {
    const char* name;
    const char* target;  // stored as the target application; none: GarageBand by default
    const char* running; // the process that runs besides GarageBand, if any
    bool garageBandRuns;
    bool bringsForward;
    bool desktopCanBringForward;
    Shown expected;
    friend void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }
};

class DroppedPressTest : public ListenerTest, public testing::WithParamInterface<DroppedCase> {
protected:
    void press(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            mMIDI.inject(*mMIDI.connectedSources().begin(), kPlayStop);
    }
};

TEST_P(DroppedPressTest, FivePressesGiveOneNotificationThatSaysWhyAndWhatToDo)
{
    const DroppedCase& c = GetParam();
    if (c.target)
        mPreferences.storeOnDisk(kTargetKey, c.target, kListenerID);
    if (c.running)
        mWorkspace.launch(c.running, std::nullopt, 4242);
    auto controller = makeAwakeController();
    if (!c.garageBandRuns)
        mWorkspace.terminate("GarageBand");
    mWorkspace.setBringsForward(c.bringsForward);
    mWorkspace.setCanBringWindowsForward(c.desktopCanBringForward);
    press(5);
    EXPECT_TRUE(mKeys.events().empty());
    EXPECT_TRUE(mKeys.chords().empty());
    EXPECT_EQ(mNotifications.shown(), std::vector<Shown>{c.expected});
}

const std::string kNotInFront =
    " did not come to the front in time, so no key was sent. Bring it to the front once, "
    "or allow it in your window manager's focus stealing prevention.";
const std::string kCannotBringForward =
    " to the front, so no key was sent. Use an X11 session, or a Wayland one "
    "with XWayland.";

INSTANTIATE_TEST_SUITE_P(
    Reasons, DroppedPressTest,
    testing::Values(DroppedCase{"GarageBandNotRunning",
                                nullptr,
                                nullptr,
                                false,
                                true,
                                true,
                                {"Play/Stop did nothing", std::string("GarageBand") + kNotRunningBody}},
                    DroppedCase{"GarageBandNotInFront",
                                nullptr,
                                nullptr,
                                true,
                                false,
                                true,
                                {"Play/Stop did nothing", "GarageBand" + kNotInFront}},
                    DroppedCase{
                        "GarageBandOnADesktopThatCannotBringItForward",
                        nullptr,
                        nullptr,
                        true,
                        false,
                        false,
                        {"Play/Stop did nothing",
                         "This desktop gives Cuebolt no way to bring GarageBand" + kCannotBringForward}},
                    DroppedCase{"ArdourNotRunningWhileGarageBandRuns",
                                "Ardour",
                                nullptr,
                                true,
                                true,
                                true,
                                {"Play/Stop did nothing", std::string("Ardour") + kNotRunningBody}},
                    DroppedCase{"ArdourNotInFront",
                                "Ardour",
                                "ardour8",
                                true,
                                false,
                                true,
                                {"Play/Stop did nothing", "Ardour" + kNotInFront}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListenerTest, TurnedOffNoNotificationTurnedOnAgainOneAndAWrongValueCountsAsOn)
{
    mPreferences.storeOnDisk(ListenerPaneContract::kNotifyDroppedPressesKey, false, kListenerID);
    auto controller = makeAwakeController();
    mWorkspace.terminate("GarageBand");
    mMIDI.inject(*mMIDI.connectedSources().begin(), kPlayStop);
    EXPECT_TRUE(mNotifications.shown().empty());
    EXPECT_FALSE(controller->notifiesDroppedPresses());

    mPreferences.storeOnDisk(ListenerPaneContract::kNotifyDroppedPressesKey, "no", kListenerID);
    controller->prefsChanged(Notification{});
    EXPECT_TRUE(
        mLog.contains("the stored \"notify dropped presses\" is a string, not a boolean; presses that do "
                      "nothing are shown as notifications"));
    mMIDI.inject(*mMIDI.connectedSources().begin(), kPlayStop);
    EXPECT_EQ(mNotifications.shown().size(), 1u);
}

// Main-thread work waits in a queue until the test runs it, as a busy event loop would.
class QueueingApplication : public Doubles::FakeApplication {
public:
    void performOnMainThread(std::function<void()> work, bool) override { mQueue.push_back(std::move(work)); }
    void runQueued()
    {
        for (; !mQueue.empty(); mQueue.pop_front())
            mQueue.front()();
    }

private:
    std::deque<std::function<void()>> mQueue;
};

TEST(DroppedPressNoticesTest, OnePerReasonAMinuteEachSentFromTheMainThread)
{
    QueueingApplication application;
    Doubles::RecordingDesktopNotifications notifications;
    Doubles::SteppingClock clock(std::chrono::seconds(20)); // every press 20 s after the one before
    DroppedPressNotices notices(application, notifications, [&clock] { return clock.now(); });

    // At 20 s, 40 s, 60 s and 80 s: the first, and the first a minute after it.
    for (int i = 0; i < 4; ++i)
        notices.pressDropped(2, "GarageBand", Reason::NotRunning);
    EXPECT_TRUE(notifications.shown().empty()) << "sent on the caller's time";
    application.runQueued();
    EXPECT_EQ(notifications.shown().size(), 2u);

    // Another reason has its own minute.
    notices.pressDropped(0, "Ardour", Reason::NotInFront);
    notices.pressDropped(5, "mpv", Reason::CannotBringForward);
    application.runQueued();
    ASSERT_EQ(notifications.shown().size(), 4u);
    EXPECT_EQ(notifications.shown()[2].summary, "Go to start did nothing");
    EXPECT_EQ(notifications.shown()[3].summary, "Record did nothing");
}

} // namespace
