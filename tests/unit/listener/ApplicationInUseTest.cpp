// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Which listed application a press goes to, on doubles: the one whose window is active, else the one
// active most recently, else the first listed that runs, else nothing with one line; and the extra
// buttons, each with a key per application.
#include "ListenerFixture.h"

#include "ApplicationList.h"

using namespace Platform;
using namespace ApplicationList;
using Chords = std::vector<KeyChord>;

namespace {

constexpr pid_t kArdour = 4000, kMpv = 4001, kEditor = 5000;
const KeyChord kArdourRewind{KeyChord::Shift, "Left"}, kMpvRewind{0, "Left"};

class ApplicationInUseTest : public ListenerTest {
protected:
    void SetUp() override
    {
        storeApplications(mPreferences, kListenerID, {{"Ardour", {}, {}}, {"mpv", {}, {}}});
        mPreferences.CFPreferencesSynchronize(kListenerID);
    }
    void inject(const std::vector<std::uint8_t>& message)
    {
        mMIDI.inject(*mMIDI.connectedSources().begin(), MIDIPacketList::withPackets({message}));
    }
    // The chord a rewind press posts now; none when it posts nothing.
    std::optional<KeyChord> rewind()
    {
        mKeys.clear();
        inject({0xF0, 0x7D, 0x02, 0xF7});
        const auto chords = mKeys.chords();
        return chords.empty() ? std::nullopt : std::optional(chords.back());
    }
    void activate(pid_t pid, std::string appId = {}) { mActiveWindows.activate({pid, std::move(appId)}); }
    std::size_t nothingRunsLines() const
    {
        std::size_t count = 0;
        for (const auto& line : mLog.lines())
            count +=
                line.find("no application that receives the keys runs (Ardour or mpv)") != std::string::npos;
        return count;
    }
};

TEST_F(ApplicationInUseTest, ThePressGoesToTheActiveOneElseTheLastActiveElseTheFirstThatRuns)
{
    mWorkspace.launch("ardour-8.12.0", std::nullopt, kArdour);
    mWorkspace.launch("mpv", std::nullopt, kMpv);
    mWorkspace.launch("editor", std::nullopt, kEditor);
    activate(kEditor);
    auto controller = makeAwakeController();
    EXPECT_EQ(rewind(), kArdourRewind) << "none was active: the first listed that runs";

    activate(kMpv);
    EXPECT_EQ(rewind(), kMpvRewind) << "active now";
    EXPECT_TRUE(mLog.contains("the keys go to mpv"));
    EXPECT_EQ(mWorkspace.activationRequests().back(), std::vector<pid_t>{kMpv});
    activate(kEditor);
    EXPECT_EQ(rewind(), kMpvRewind) << "another window in between: the last active";
    activate(kArdour);
    activate(kEditor);
    EXPECT_EQ(rewind(), kArdourRewind);

    mWorkspace.terminate("ardour-8.12.0");
    EXPECT_EQ(rewind(), kMpvRewind) << "the last active ended: the one active before it";
}

TEST_F(ApplicationInUseTest, AWindowNamedOnlyByItsAppIdCounts)
{
    mWorkspace.launch("ardour-8.12.0", std::nullopt, kArdour);
    mWorkspace.launch("mpv", std::nullopt, kMpv);
    auto controller = makeAwakeController();
    activate(0, "mpv");
    EXPECT_EQ(rewind(), kMpvRewind);
    activate(0, "ardour");
    EXPECT_EQ(rewind(), kArdourRewind);
    activate(0, "mpv-helper"); // another program
    EXPECT_EQ(rewind(), kArdourRewind);
}

// The process list is read a little after a program starts; its window may be active before that.
TEST_F(ApplicationInUseTest, AnActiveWindowOfAProcessNotYetListedCountsOnceItIs)
{
    mWorkspace.launch("ardour-8.12.0", std::nullopt, kArdour);
    auto controller = makeAwakeController();
    activate(kMpv);
    EXPECT_EQ(rewind(), kArdourRewind);
    mWorkspace.launch("mpv", std::nullopt, kMpv);
    EXPECT_EQ(rewind(), kMpvRewind);
}

TEST_F(ApplicationInUseTest, WhatWasActiveIsKeptWhenTheSettingsAreReloaded)
{
    mWorkspace.launch("ardour-8.12.0", std::nullopt, kArdour);
    mWorkspace.launch("mpv", std::nullopt, kMpv);
    auto controller = makeAwakeController();
    activate(kMpv);
    activate(kEditor);
    controller->loadFromPrefs();
    EXPECT_EQ(rewind(), kMpvRewind);
}

TEST_F(ApplicationInUseTest, WithNoneRunningNothingIsPressedAndOneLineSaysSoUntilOneRunsAgain)
{
    auto controller = makeAwakeController(); // GarageBand runs, but is not listed
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rewind(), std::nullopt);
    EXPECT_TRUE(mKeys.events().empty());
    EXPECT_TRUE(mWorkspace.launchRequests().empty());
    EXPECT_TRUE(mWorkspace.activationRequests().empty());
    EXPECT_EQ(nothingRunsLines(), 1u) << testing::PrintToString(mLog.lines());
    ASSERT_EQ(mNotifications.shown().size(), 1u);
    EXPECT_EQ(mNotifications.shown()[0].body,
              "Ardour or mpv is not running. Choose your music application in Cuebolt's settings.");

    mWorkspace.launch("mpv", std::nullopt, kMpv);
    EXPECT_EQ(rewind(), kMpvRewind);
    mWorkspace.terminate("mpv");
    EXPECT_EQ(rewind(), std::nullopt);
    EXPECT_EQ(nothingRunsLines(), 2u);
}

const std::vector<std::uint8_t> kUndo{0xF0, 0x7D, 0x10, 0xF7};

TEST_F(ApplicationInUseTest, AnExtraButtonPressesTheKeyOfTheApplicationInUseIfItHasOne)
{
    storeApplications(mPreferences, kListenerID,
                      {{"Ardour", {}, {}}, {"mpv", {}, {}}, ListedApplication::garageBand()});
    storeExtraButtons(mPreferences, kListenerID,
                      {{"Undo",
                        PlistData(kUndo.begin(), kUndo.end()),
                        {{"Ardour", {KeyChord::Control, "z"}},
                         {"mpv", {KeyChord::Control, "z"}},
                         {"GarageBand", {KeyChord::Super, "z"}}}},
                       {"Marker", {0xB0, 0x29, 0x7F, 0xF7}, {{"Ardour", {0, "Tab"}}}}});
    mPreferences.CFPreferencesSynchronize(kListenerID);
    mWorkspace.launch("ardour-8.12.0", std::nullopt, kArdour);
    mWorkspace.launch("mpv", std::nullopt, kMpv);
    auto controller = makeAwakeController();
    EXPECT_TRUE(
        mLog.contains("extra button \"Undo\" <f07d10f7>: Ardour ctrl+z, GarageBand super+z, mpv ctrl+z"));
    EXPECT_TRUE(mLog.contains("extra button \"Marker\" <b0297ff7>: Ardour Tab"));

    activate(kMpv);
    inject(kUndo);
    EXPECT_EQ(mKeys.chords(), (Chords{{KeyChord::Control, "z"}}));
    EXPECT_EQ(mWorkspace.activationRequests().back(), std::vector<pid_t>{kMpv});
    inject({0xB0, 0x29, 0x7F}); // mpv has no key for this one
    EXPECT_EQ(mKeys.chords().size(), 1u);
    EXPECT_EQ(mWorkspace.activationRequests().size(), 1u) << "nothing to press: nothing brought forward";

    activate(kArdour);
    inject({0xB0, 0x29, 0x7F});
    EXPECT_EQ(mKeys.chords().back(), (KeyChord{0, "Tab"}));

    mWorkspace.terminate("ardour-8.12.0");
    mWorkspace.terminate("mpv");
    mWorkspace.clearLaunchRequests();
    inject(kUndo);
    EXPECT_EQ(mWorkspace.launchRequests(), std::vector<std::string>{"GarageBand"});
    EXPECT_EQ(mKeys.chords().back(), (KeyChord{KeyChord::Super, "z"}));
}

TEST_F(ApplicationInUseTest, OneOfTheSixWinsOverAnExtraButtonWithTheSameMessage)
{
    storeExtraButtons(mPreferences, kListenerID,
                      {{"Rewind twice", {0xF0, 0x7D, 0x02, 0xF7}, {{"Ardour", {KeyChord::Control, "z"}}}}});
    mPreferences.CFPreferencesSynchronize(kListenerID);
    mWorkspace.launch("ardour-8.12.0", std::nullopt, kArdour);
    auto controller = makeAwakeController();
    EXPECT_EQ(rewind(), kArdourRewind);
    EXPECT_EQ(mKeys.chords().size(), 1u);
}

} // namespace
