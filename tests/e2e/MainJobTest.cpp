// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The built listener driving the stand-in GarageBand window from MIDI, on private Xvfb, jackd and
// session bus; the test talks to it as the pane would, over the bus and the preference file.
#include "JackClientChurn.h"
#include "JackMidiDump.h"
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "ScopedEnvironmentVariable.h"

#include "DefaultMappings.h"

#include "KeyPresses.h"
#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "QtWaitUntil.h"

#include <QCoreApplication>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

using namespace TestSupport;
using namespace std::chrono_literals;
using Platform::Notification;
using Platform::PlistDictionary;

namespace {

const std::string kPaneID = "com.plexwerk.cueboltprefpane";
const std::string kListenerID = MainJobRig::listenerBundleIdentifier();

class MainJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mRig.startTarget();
        mRig.startListener();
        ASSERT_TRUE(mRig.waitForListenerStart()) << testing::PrintToString(mRig.listener()->lines());
        ASSERT_TRUE(mRig.waitForSenderConnection()) << testing::PrintToString(mRig.listener()->lines());
    }

    void send(std::vector<std::vector<std::uint8_t>> messages) { mRig.sender().send(messages); }

    // The next key events: press and release of the key that carries each keysym on the live keymap.
    void expectKeys(std::vector<unsigned long> keysyms)
    {
        for (unsigned long keysym : keysyms) {
            E2E::expectPressAndRelease(mRig, keysym);
            if (HasFatalFailure())
                return;
        }
    }

    // Proves that what was sent before did nothing: the next key is the marker's (forward).
    void expectNothingBeforeMarker()
    {
        send({{0xF0, 0x7D, 0x04, 0xF7}});
        expectKeys({XK_Right});
    }

    MainJobRig mRig;
    Platform::DBusNotificationCenter mBus;
};

TEST_F(MainJobTest, PlayStopWithAndWithoutEndByte)
{
    send({{0xF0, 0x7D, 0x03, 0xF7}});
    expectKeys({XK_space});
    send({{0xF0, 0x7D, 0x03}});
    expectKeys({XK_space});
    send({{0xF0, 0x7D, 0x03, 0xF7, 0xF7}});
    expectNothingBeforeMarker();
}

TEST_F(MainJobTest, OnePacketListOfThreeMessagesActsInOrder)
{
    send({{0xF0, 0x7D, 0x01, 0xF7}, {0xF0, 0x7D, 0x02, 0xF7}, {0xF0, 0x7D, 0x01, 0xF7}});
    expectKeys({XK_z, XK_Left, XK_z});
}

TEST_F(MainJobTest, NothingWhileGarageBandDoesNotRunAndDispatchAgainOnceItStarts)
{
    mRig.stopTarget();
    StandinTarget bystander; // another application, holding the focus
    // Until the listener hears of the termination, its keys land on the bystander.
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] {
            send({{0xF0, 0x7D, 0x03, 0xF7}});
            return bystander.staysQuiet(400);
        },
        10s));
    send({{0xF0, 0x7D, 0x03, 0xF7}});
    EXPECT_TRUE(bystander.staysQuiet(1000)) << "a key was posted while GarageBand did not run";

    mRig.startTarget();
    std::optional<std::string> event;
    TestSupport::waitUntilWithEvents(
        [&] {
            send({{0xF0, 0x7D, 0x03, 0xF7}});
            event = mRig.nextKeyEvent(300);
            return event.has_value();
        },
        10s);
    ASSERT_TRUE(event) << "no dispatch after GarageBand started again";
    EXPECT_EQ(keycodeOf(*event), xKeyCodeOf(XK_space));
}

TEST_F(MainJobTest, NewBytesFromThePreferencesWorkAfterPrefsChanged)
{
    auto edited = DefaultMappings::records();
    edited[2] = Platform::PlistDictionary{{"function", "transport-play"},
                                          {"sysex", Platform::PlistData{0xF0, 0x7D, 0x33, 0xF7}}};
    Platform::FilePreferenceStore store;
    store.CFPreferencesSetValue("default mappings", Platform::PlistValue(edited), kListenerID);
    store.CFPreferencesSynchronize(kListenerID);

    const auto before = mRig.listener()->lines().size();
    mBus.postNotificationName("Cuebolt prefs changed", kListenerID, std::nullopt, true);
    ASSERT_TRUE(mRig.listener()->waitForLine("Reloading prefs...", 10s, before));

    send({{0xF0, 0x7D, 0x03, 0xF7}});
    expectNothingBeforeMarker();
    send({{0xF0, 0x7D, 0x33, 0xF7}});
    expectKeys({XK_space});
}

TEST_F(MainJobTest, QuitRequestAnnouncesLogsAndExitsCleanly)
{
    std::vector<Notification> quitting;
    mBus.addObserver(
        this, [&](const Notification& n) { quitting.push_back(n); }, "Cuebolt listener quitting", kPaneID);
    mBus.postNotificationName("Cuebolt listener quit request", kListenerID, std::nullopt, true);

    const auto status = mRig.listener()->waitForExit(15s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(mRig.listener()->countLines("Cuebolt 1.0.0 is shutting down."), 1u);
    EXPECT_TRUE(TestSupport::waitUntilWithEvents([&] { return !quitting.empty(); }, 5s));
    EXPECT_EQ(quitting.size(), 1u);
}

TEST_F(MainJobTest, EachVersionRequestGetsExactlyOneReplyAddressedToThePane)
{
    std::vector<Notification> replies;
    mBus.addObserver(
        this, [&](const Notification& n) { replies.push_back(n); }, "CBListenerVersionReply", kPaneID);

    mBus.postNotificationName("CBListenerVersionRequest", kListenerID, std::nullopt, true);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return replies.size() >= 1; }, 10s));
    // A second request's reply comes after any duplicate of the first.
    mBus.postNotificationName("CBListenerVersionRequest", kListenerID, std::nullopt, true);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return replies.size() >= 2; }, 10s));
    TestSupport::waitUntilWithEvents([] { return false; }, 200ms);

    EXPECT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].object, kPaneID);
    EXPECT_EQ(replies[0].userInfo, (PlistDictionary{{"CFBundleVersion", "1.0.0"}}));
}

TEST_F(MainJobTest, SourcesThatComeAndGoAreConnectedAndDropped)
{
    mRig.dropSender();
    JackSysexSender late("late-controller");
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return late.isConnectedTo(MainJobRig::listenerInputPort()); }, 10s));
    late.send({{0xF0, 0x7D, 0x02, 0xF7}});
    expectKeys({XK_Left});

    const auto connected = late.connectionsOf(MainJobRig::listenerInputPort());
    EXPECT_EQ(connected, (std::vector<std::string>{"CBMIDI:Cuebolt", "late-controller:out"}));

    // The earlier sender's port is gone from the listener's connections.
    for (const auto& port : connected)
        EXPECT_EQ(port.find("cuebolt-sender"), std::string::npos);
}

TEST_F(MainJobTest, BackOnJackOnceTheKilledServerRunsAgain)
{
    const auto before = mRig.listener()->lines().size();
    mRig.killJackServer();
    ASSERT_TRUE(mRig.listener()->waitForLine("shut down (", 10s, before));
    mRig.startJackServerAgain();
    ASSERT_TRUE(mRig.listener()->waitForLine("runs; using it for MIDI", 10s, before))
        << testing::PrintToString(mRig.listener()->lines());
    EXPECT_EQ(mRig.listener()->countLines("shut down ("), 1u);

    // A client of the new server is connected and heard.
    ASSERT_TRUE(mRig.waitForSenderConnection());
    send({{0xF0, 0x7D, 0x03, 0xF7}});
    expectKeys({XK_space});
}

TEST_F(MainJobTest, EveryPressArrivesWhileOtherClientsComeAndGo)
{
    // Forty clients come and go, each connected by the listener as it follows the setup, while a
    // steady source sends four messages a second. jack_midi_dump hears the same source and gets the
    // same newcomers connected: what it misses, JACK lost; we must not miss anything.
    const std::vector<std::uint8_t> play{0xF0, 0x7D, 0x03, 0xF7};
    JackMidiDump peer;
    ASSERT_TRUE(mRig.sender().connectTo(peer.inputPort()));
    std::optional<JackClientChurn> churn(JackClientChurn::Options{.connectTo = {peer.inputPort()}});
    const int sent = sendSteadily(mRig.sender(), play, 250ms, 4, [&] { return churn->finished(); });
    const int refused = churn->refused();
    churn.reset();
    const int pressed = mRig.countKeyPresses(xKeyCodeOf(XK_space), sent);
    const std::size_t peerHeard = peer.count(play);
    std::printf("listener pressed %d of %d; jack_midi_dump heard %zu of %d; %d passing client(s) refused\n",
                pressed, sent, peerHeard, sent, refused);
    RecordProperty("pressed", pressed);
    RecordProperty("peer", static_cast<int>(peerHeard));
    EXPECT_EQ(pressed, sent) << testing::PrintToString(mRig.listener()->lines());
    EXPECT_LT(refused, 20) << "the server refused most of the passing clients: nothing came and went";
}

// A login item plus a manual start: the second would press every key a second time.
TEST_F(MainJobTest, ASecondListenerInTheSessionStepsAsideAndEachMessagePressesOnce)
{
    CapturedProcess second({MainJobRig::listenerExecutable()});
    EXPECT_TRUE(second.waitForLine("another CueboltListener already runs in this session", 15s))
        << testing::PrintToString(second.lines());
    const auto status = second.waitForExit(15s);
    ASSERT_TRUE(status) << "the second listener kept running";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(second.countLines("has started up."), 0u);

    send({{0xF0, 0x7D, 0x03, 0xF7}});
    expectKeys({XK_space});
    expectNothingBeforeMarker(); // a second press of space would come before the marker's key
}

// Another login, or another test's private display and bus: its GarageBand is not ours to drive.
TEST_F(MainJobTest, AGarageBandOfAnotherSessionIsNeitherSeenNorDriven)
{
    mRig.stopTarget();
    // Until the listener hears of the termination it still tries to bring GarageBand forward.
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] {
            const auto lines = mRig.listener()->lines().size();
            send({{0xF0, 0x7D, 0x03, 0xF7}});
            return !mRig.listener()->waitForLine("GarageBand", 400ms, lines);
        },
        10s));
    std::unique_ptr<PrivateXServer> otherDisplay;
    std::unique_ptr<PrivateSessionBus> otherBus;
    {
        ScopedEnvironmentVariable ourDisplay("DISPLAY", std::getenv("DISPLAY"));
        ScopedEnvironmentVariable ourBus("DBUS_SESSION_BUS_ADDRESS", std::getenv("DBUS_SESSION_BUS_ADDRESS"));
        otherDisplay = std::make_unique<PrivateXServer>();
        otherBus = std::make_unique<PrivateSessionBus>();
        mRig.startTarget();
    }
    const auto before = mRig.listener()->lines().size();
    // Longer than the workspace takes to notice a launch.
    for (int i = 0; i < 5; ++i) {
        send({{0xF0, 0x7D, 0x03, 0xF7}});
        EXPECT_FALSE(mRig.nextKeyEvent(500)) << "a key reached another session's GarageBand";
    }
    EXPECT_FALSE(mRig.listener()->waitForLine("GarageBand", 0ms, before));
    EXPECT_FALSE(mRig.listener()->waitForLine("window to activate", 0ms, before))
        << testing::PrintToString(mRig.listener()->lines());
    mRig.stopTarget();
}

TEST_F(MainJobTest, GoToStartPressesTheKeyThatTypesZOnAGermanLayout)
{
    const int usZ = xKeyCodeOf(XK_z);
    ChildProcess setxkbmap({"setxkbmap", "de"});
    int status = 0;
    ASSERT_TRUE(setxkbmap.waitForExit(10000, &status));
    ASSERT_EQ(status, 0);
    ASSERT_NE(xKeyCodeOf(XK_z), usZ) << "the German layout puts z on another key";
    send({{0xF0, 0x7D, 0x01, 0xF7}});
    expectKeys({XK_z});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
