// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Presses that did nothing, told to the user through the desktop's notification service (a stand-in
// on the private session bus that records what it is asked to show), under openbox with another
// window focused: once per reason a minute, each reason its own text, none when turned off.
#include "EditorWindow.h"
#include "MainJobRig.h"
#include "NotificationServerStandin.h"
#include "X11Screen.h"

#include "ListenerPaneContract.h"

#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/FilePreferenceStore.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace TestSupport;
using namespace std::chrono_literals;
using Shown = NotificationServerStandin::Shown;

namespace {

const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};
const std::string kListenerID = MainJobRig::listenerBundleIdentifier();

const Shown kGarageBandNotRunning{
    "Cuebolt", "Play/Stop did nothing",
    "GarageBand is not running. Choose your music application in Cuebolt's settings."};
const Shown kGarageBandNotInFront{
    "Cuebolt", "Play/Stop did nothing",
    "GarageBand did not come to the front in time, so no key was sent. Bring it to "
    "the front once, or allow it in your window manager's focus stealing prevention."};

class DroppedPressNotificationTest : public testing::Test {
protected:
    DroppedPressNotificationTest() : mRig({.windowManager = PrivateWindowManager::Kind::Openbox}) {}

    void storeNotify(bool notify)
    {
        Platform::FilePreferenceStore store;
        store.CFPreferencesSetValue(ListenerPaneContract::kNotifyDroppedPressesKey, notify, kListenerID);
        store.CFPreferencesSynchronize(kListenerID);
    }
    void startListener()
    {
        mEditor = std::make_unique<EditorWindow>(mScreen);
        ASSERT_TRUE(mScreen.giveInputFocus(mEditor->window()));
        mRig.startListener();
        ASSERT_TRUE(mRig.waitForListenerStart()) << testing::PrintToString(mRig.listener()->lines());
        ASSERT_TRUE(mRig.waitForSenderConnection()) << testing::PrintToString(mRig.listener()->lines());
    }
    void press(int times)
    {
        for (int i = 0; i < times; ++i)
            mRig.sender().send({kPlay});
    }
    // GarageBand starts with a window that never takes the focus; presses go on until the listener,
    // which learns of launches a moment later, has tried to bring it forward and said so in the log.
    void startGarageBandThatRefusesTheFocus()
    {
        mRig.startTarget({"--no-input"});
        for (int attempt = 0; attempt < 40 && !mRig.listener()->countLines("did not take the keyboard focus");
             ++attempt) {
            press(1);
            mRig.listener()->waitForLine("did not take the keyboard focus", 500ms);
        }
        ASSERT_GT(mRig.listener()->countLines("did not take the keyboard focus"), 0u)
            << testing::PrintToString(mRig.listener()->lines());
    }

    MainJobRig mRig;
    // On the rig's private bus.
    std::unique_ptr<NotificationServerStandin> mServer = std::make_unique<NotificationServerStandin>();
    X11Screen mScreen;
    std::unique_ptr<EditorWindow> mEditor;
};

// The notifications leave the listener in the order of the presses, so the one for the refused
// focus, a reason of its own, comes after whatever the five presses before it caused.
TEST_F(DroppedPressNotificationTest, FivePressesWhileGarageBandIsNotRunningGiveOneAndARefusedFocusItsOwn)
{
    startListener();
    press(5);
    startGarageBandThatRefusesTheFocus();
    EXPECT_EQ(mServer->waitForShown(2, 10s),
              (std::vector<Shown>{kGarageBandNotRunning, kGarageBandNotInFront}));
    EXPECT_FALSE(mEditor->receivedKey(0)) << "a key reached the editor";
    EXPECT_FALSE(mRig.nextKeyEvent(0)) << "a key reached GarageBand without the focus";
}

// Turned off, nothing is shown for either reason; turned on again (the pane's check box stores the
// setting and says the preferences changed), the next refused press is shown, and it is the first.
TEST_F(DroppedPressNotificationTest, TurnedOffNoneUntilTurnedOnAgain)
{
    storeNotify(false);
    startListener();
    press(5);
    startGarageBandThatRefusesTheFocus();

    storeNotify(true);
    const auto before = mRig.listener()->lines().size();
    Platform::DBusNotificationCenter bus;
    bus.postNotificationName(ListenerPaneContract::kPrefsChanged, kListenerID, std::nullopt, true);
    ASSERT_TRUE(mRig.listener()->waitForLine("Reloading prefs...", 10s, before));
    press(1);
    EXPECT_EQ(mServer->waitForShown(1, 10s), std::vector<Shown>{kGarageBandNotInFront});
}

// Where no notification service answers, the log line that says why is all there is.
TEST_F(DroppedPressNotificationTest, WithoutANotificationServiceOnlyTheLogLine)
{
    mServer.reset();
    startListener();
    startGarageBandThatRefusesTheFocus();
    for (const auto& line : mRig.listener()->lines())
        EXPECT_EQ(line.find("otification"), std::string::npos) << line;
    press(1);
    EXPECT_TRUE(
        mRig.listener()->waitForLine("did not take the keyboard focus", 10s, mRig.listener()->lines().size()))
        << "the listener stopped answering";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv); // the distributed notification centre's event loop
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
