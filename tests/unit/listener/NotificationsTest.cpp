// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ListenerFixture.h"

#include "DefaultMappings.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <set>
#include <system_error>

using namespace Platform;

namespace {

TEST_F(ListenerTest, PrefsChangedReloadsAndTheNewBytesWork)
{
    auto controller = makeAwakeController();
    PlistArray edited = DefaultMappings::records();
    edited[2] = mappingRecord("transport-play", {0xF0, 0x7D, 0x33, 0xF7});
    storeMappings(edited);
    mLog.clear();

    mDistributed.postNotificationName("Cuebolt prefs changed", kListenerID, std::nullopt, true);

    const auto lines = mLog.lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "Reloading prefs...");
    const auto source = *mMIDI.connectedSources().begin();
    mMIDI.inject(source, MIDIPacketList::withPackets({{0xF0, 0x7D, 0x03, 0xF7}}));
    EXPECT_TRUE(mKeys.events().empty()) << "the old bytes no longer work";
    mMIDI.inject(source, MIDIPacketList::withPackets({{0xF0, 0x7D, 0x33, 0xF7}}));
    EXPECT_EQ(mKeys.events().size(), 2u);
}

TEST_F(ListenerTest, MessagesAddressedToAnotherIdentifierDoNotArrive)
{
    auto controller = makeAwakeController();
    mLog.clear();
    for (const char* name :
         {"Cuebolt prefs changed", "Cuebolt listener quit request", "CBListenerVersionRequest"})
        mDistributed.postNotificationName(name, std::string("com.plexwerk.cueboltprefpane"), std::nullopt,
                                          true);
    EXPECT_TRUE(mLog.lines().empty());
    EXPECT_EQ(mApplication.terminateCount(), 0);
    EXPECT_EQ(posted().size(), 3u) << "only the three posts themselves";
}

TEST_F(ListenerTest, QuitRequestTerminatesThroughTheNormalPath)
{
    auto controller = makeAwakeController();
    mLog.clear();
    mDistributed.postNotificationName("Cuebolt listener quit request", kListenerID, std::nullopt, true);

    EXPECT_EQ(mApplication.terminateCount(), 1);
    EXPECT_EQ(mApplication.lastTerminateSender(), controller.get());
    EXPECT_EQ(posted().back().name, "Cuebolt listener quitting");
    EXPECT_EQ(posted().back().object, "com.example.testpane");
    EXPECT_EQ(mLog.lines(), std::vector<std::string>{"Cuebolt 1.0 is shutting down."});
}

class VersionReplyTest : public ListenerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VersionReplyTest, OneReplyAddressedToThePane)
{
    const bool insidePane = GetParam();
    auto listener = insidePane
                        ? installInsidePane()
                        : makeBundle(mTemp.path() / "Applications/CueboltListener.app", kListenerID, "2.5b");
    auto controller = makeController(listener);
    controller->awakeFromNib();
    const auto before = posted().size();

    PlistDictionary ignored{{"anything", 1}};
    mDistributed.postNotificationName("CBListenerVersionRequest", kListenerID, ignored, false);

    const auto all = posted();
    ASSERT_EQ(all.size(), before + 2); // the request and exactly one reply
    const auto& reply = all.back();
    EXPECT_EQ(reply.name, "CBListenerVersionReply");
    EXPECT_EQ(reply.object, insidePane ? "com.example.testpane" : "com.plexwerk.cueboltprefpane");
    EXPECT_EQ(reply.userInfo, (PlistDictionary{{"CFBundleVersion", insidePane ? "1.0" : "2.5b"}}));
}

INSTANTIATE_TEST_SUITE_P(Placement, VersionReplyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InsidePane" : "OutsidePane"; });

TEST_F(ListenerTest, UnregisteringStopsAllFiveNotifications)
{
    auto controller = makeAwakeController();
    controller->unregisterForNotifications();
    mLog.clear();
    for (const char* name : {"Cuebolt prefs changed", "Cuebolt listener quit request",
                             "CBListenerVersionRequest", "Cuebolt learn request"})
        mDistributed.postNotificationName(name, kListenerID, std::nullopt, true);
    mWorkspace.terminate("GarageBand");
    EXPECT_TRUE(mLog.lines().empty());
    EXPECT_EQ(mApplication.terminateCount(), 0);
    EXPECT_TRUE(controller->garageBandRunningFlag());
    EXPECT_FALSE(controller->learningFlag());
    EXPECT_EQ(posted().size(), 4u);
}

TEST_F(ListenerTest, SetupChangesKeepWhatStillStands)
{
    auto controller = makeController();
    controller->awakeFromNib();
    EXPECT_TRUE(controller->connectedSources().empty()) << "nothing is connected before the platform reports";

    // The connect and disconnect calls each setup change makes.
    std::size_t seen = 0;
    const auto connectionCallsOf = [&](std::int32_t messageID) {
        mMIDI.deliverNotification(messageID);
        std::vector<std::string> made;
        const auto calls = mMIDI.calls();
        for (std::size_t i = seen; i < calls.size(); ++i)
            if (calls[i].starts_with("Connect ") || calls[i].starts_with("Disconnect "))
                made.push_back(calls[i]);
        seen = calls.size();
        return made;
    };
    const auto connected = [&] {
        const auto& list = controller->connectedSources();
        return std::set<Platform::MIDIEndpointRef>(list.begin(), list.end());
    };

    connectionCallsOf(Platform::kMIDIMsgSetupChanged);
    ASSERT_EQ(controller->connectedSources().size(), 1u);
    const auto own = controller->connectedSources()[0];
    EXPECT_EQ(mMIDI.nameOf(own), "Cuebolt") << "our own source is connected too";

    const auto keyboard = mMIDI.addSource("USB Keyboard");
    EXPECT_TRUE(connectionCallsOf(2).empty()) << "another message id changes nothing";
    const auto pads = mMIDI.addSource("Pads");
    EXPECT_EQ(
        connectionCallsOf(Platform::kMIDIMsgSetupChanged),
        (std::vector<std::string>{"Connect " + std::to_string(keyboard), "Connect " + std::to_string(pads)}));
    EXPECT_EQ(connected(), (std::set{own, keyboard, pads}));

    EXPECT_TRUE(connectionCallsOf(Platform::kMIDIMsgSetupChanged).empty())
        << "nothing changed, nothing touched";

    mMIDI.removeSource(keyboard);
    const auto synth = mMIDI.addSource("Synth");
    EXPECT_EQ(connectionCallsOf(Platform::kMIDIMsgSetupChanged),
              (std::vector<std::string>{"Disconnect " + std::to_string(keyboard),
                                        "Connect " + std::to_string(synth)}));
    EXPECT_EQ(connected(), (std::set{own, pads, synth}));
    EXPECT_EQ(mMIDI.connectedSources(), (std::set{own, pads, synth}));

    // A source that refuses the connection is tried again at the next change, and only it.
    const auto sleepy = mMIDI.addSource("Not yet active");
    mMIDI.refuseConnection.insert(sleepy);
    EXPECT_EQ(connectionCallsOf(Platform::kMIDIMsgSetupChanged),
              std::vector<std::string>{"Connect " + std::to_string(sleepy)});
    EXPECT_EQ(connected(), (std::set{own, pads, synth}));
    mMIDI.refuseConnection.clear();
    EXPECT_EQ(connectionCallsOf(Platform::kMIDIMsgSetupChanged),
              std::vector<std::string>{"Connect " + std::to_string(sleepy)});
    EXPECT_EQ(connected(), (std::set{own, pads, synth, sleepy}));
}

struct MIDIFailureCase {
    const char* name;
    OSStatus Doubles::FakeMIDIServices::*failure;
    std::vector<std::string> calls;
    friend void PrintTo(const MIDIFailureCase& c, std::ostream* os) { *os << c.name; }
};

class MIDIFailureTest : public ListenerTest, public ::testing::WithParamInterface<MIDIFailureCase> {};

TEST_P(MIDIFailureTest, AFailedStepStopsTheSetupAndTheListenerRunsOn)
{
    mMIDI.*(GetParam().failure) = -50;
    auto controller = makeController();
    EXPECT_EQ(controller->MIDISetup(), -50);
    EXPECT_EQ(mMIDI.calls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Setup, MIDIFailureTest,
                         ::testing::Values(MIDIFailureCase{"Client",
                                                           &Doubles::FakeMIDIServices::failClientCreate,
                                                           {"ClientCreate CBMIDI"}},
                                           MIDIFailureCase{"Source",
                                                           &Doubles::FakeMIDIServices::failSourceCreate,
                                                           {"ClientCreate CBMIDI", "SourceCreate Cuebolt"}},
                                           MIDIFailureCase{"Port",
                                                           &Doubles::FakeMIDIServices::failPortCreate,
                                                           {"ClientCreate CBMIDI", "SourceCreate Cuebolt",
                                                            "InputPortCreate Input port"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MIDIExceptionCase {
    const char* name;
    std::exception_ptr Doubles::FakeMIDIServices::*thrower;
    std::exception_ptr exception;
    const char* logged;
    friend void PrintTo(const MIDIExceptionCase& c, std::ostream* os) { *os << c.name; }
};

class MIDIExceptionTest : public ListenerTest, public ::testing::WithParamInterface<MIDIExceptionCase> {};

TEST_P(MIDIExceptionTest, AThrowingBackendIsLoggedAndTheListenerRunsOnWithoutMIDI)
{
    mMIDI.*(GetParam().thrower) = GetParam().exception;
    auto controller = makeController();
    ASSERT_NO_THROW(controller->awakeFromNib());
    const auto lines = mLog.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().logged), lines.end());
    // Its notifications were registered all the same: the pane's change is heard.
    mDistributed.postNotificationName("Cuebolt prefs changed", kListenerID, std::nullopt, true);
    EXPECT_EQ(mLog.lines().back().rfind("{function", 0), 0u);
    controller.reset();
    EXPECT_FALSE(mMIDI.clientAlive()) << "a client made before the throw is disposed of";
}

INSTANTIATE_TEST_SUITE_P(
    Setup, MIDIExceptionTest,
    ::testing::Values(
        MIDIExceptionCase{
            "ClientThreadRefused", &Doubles::FakeMIDIServices::throwFromClientCreate,
            std::make_exception_ptr(std::system_error(EAGAIN, std::generic_category(), "thread")),
            "MIDI input is unavailable: thread: Resource temporarily unavailable"},
        MIDIExceptionCase{"SourceOutOfMemory", &Doubles::FakeMIDIServices::throwFromSourceCreate,
                          std::make_exception_ptr(std::bad_alloc()),
                          "MIDI input is unavailable: std::bad_alloc"},
        MIDIExceptionCase{
            "PortThreadRefused", &Doubles::FakeMIDIServices::throwFromPortCreate,
            std::make_exception_ptr(std::system_error(EAGAIN, std::generic_category(), "thread")),
            "MIDI input is unavailable: thread: Resource temporarily unavailable"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
