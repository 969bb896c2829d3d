// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The chosen target application on doubles: which process is recognised, which chords are posted,
// and GarageBand's place when the choice names nothing known.
#include "ListenerFixture.h"

#include "TargetApplications.h"

using namespace Platform;
using namespace TargetApplications;
using Chords = std::vector<KeyChord>;

namespace {

MIDIPacketList allSixFunctions()
{
    MIDIPacketList list;
    for (std::uint8_t function = 1; function <= 6; ++function)
        list.add(0, std::vector<std::uint8_t>{0xF0, 0x7D, function, 0xF7});
    return list;
}

class TargetTest : public ListenerTest {
protected:
    void store(const PlistDictionary& values)
    {
        for (const auto& [key, value] : values)
            mPreferences.storeOnDisk(key, value, kListenerID);
    }
    void sendAll(CBController&) { mMIDI.inject(*mMIDI.connectedSources().begin(), allSixFunctions()); }
};

TEST_F(TargetTest, ArdourUnderAVersionedExecutableGetsItsSixChordsAndGarageBandNothing)
{
    store({{kTargetKey, "Ardour"}});
    mWorkspace.launch("ardour-8.12.0", std::nullopt, 4000);
    auto controller = makeAwakeController();
    sendAll(*controller);
    EXPECT_EQ(mKeys.chords(), (Chords{{0, "Home"},
                                      {KeyChord::Shift, "Left"},
                                      {0, "space"},
                                      {KeyChord::Shift, "Right"},
                                      {0, "l"},
                                      {KeyChord::Shift, "r"}}));
    EXPECT_TRUE(mKeys.events().empty());
    EXPECT_TRUE(mWorkspace.launchRequests().empty()) << "a running target is only brought forward";
    EXPECT_EQ(mWorkspace.activationRequests(), std::vector<std::vector<pid_t>>(6, {4000}));
}

// Hydrogen runs as a windowless crash-reporting parent and a child with the windows, both named
// "hydrogen"; a helper program is not the application.
TEST_F(TargetTest, EveryProcessOfTheApplicationIsACandidateForItsWindow)
{
    store({{kTargetKey, "Hydrogen"}});
    mWorkspace.launch("hydrogen", std::nullopt, 4100);
    mWorkspace.launch("hydrogen-helper", std::nullopt, 4101);
    auto controller = makeAwakeController();
    mWorkspace.launch("hydrogen", std::nullopt, 4102);
    mMIDI.inject(*mMIDI.connectedSources().begin(), MIDIPacketList::withPackets({{0xF0, 0x7D, 0x03, 0xF7}}));
    EXPECT_EQ(mWorkspace.activationRequests(), (std::vector<std::vector<pid_t>>{{4100, 4102}}));
    EXPECT_EQ(mKeys.chords(), (Chords{{0, "space"}}));

    mWorkspace.terminate("hydrogen");
    mMIDI.inject(*mMIDI.connectedSources().begin(), MIDIPacketList::withPackets({{0xF0, 0x7D, 0x03, 0xF7}}));
    EXPECT_EQ(mWorkspace.activationRequests().back(), (std::vector<pid_t>{4102}));
}

TEST_F(TargetTest, FunctionsWithoutAKeyDoNothing)
{
    store({{kTargetKey, kOther},
           {kOtherApplicationKey, "looper"},
           {kOtherKeysKey, PlistArray{"", "", "p", "", "ctrl+l"}}});
    mWorkspace.launch("looper", std::nullopt, 4001);
    auto controller = makeAwakeController();
    sendAll(*controller);
    EXPECT_EQ(mKeys.chords(), (Chords{{0, "p"}, {KeyChord::Control, "l"}}));
    EXPECT_EQ(mWorkspace.activationRequests().size(), 2u);
}

TEST_F(TargetTest, NothingWhileTheTargetDoesNotRunThoughGarageBandDoes)
{
    store({{kTargetKey, "Audacity"}});
    auto controller = makeAwakeController();
    sendAll(*controller);
    EXPECT_TRUE(mKeys.chords().empty());
    EXPECT_TRUE(mKeys.events().empty());
    EXPECT_TRUE(mWorkspace.launchRequests().empty());
    EXPECT_TRUE(mWorkspace.activationRequests().empty());

    mWorkspace.launch("audacity", std::nullopt, 4002);
    sendAll(*controller);
    EXPECT_EQ(mKeys.chords().size(), 6u);
    mWorkspace.terminate("audacity");
    mKeys.clear();
    sendAll(*controller);
    EXPECT_TRUE(mKeys.chords().empty());
}

TEST_F(TargetTest, NoChordWhileTheTargetCannotBeBroughtForward)
{
    store({{kTargetKey, "mpv"}});
    mWorkspace.launch("mpv", std::nullopt, 4003);
    auto controller = makeAwakeController();
    mWorkspace.setBringsForward(false);
    sendAll(*controller);
    EXPECT_TRUE(mKeys.chords().empty());
    EXPECT_TRUE(mWorkspace.launchRequests().empty());
    EXPECT_TRUE(mLog.contains("mpv could not be brought forward; its key space is not pressed"));
}

struct FallbackCase {
    const char* name;
    PlistDictionary stored;
    const char* logged; // none: GarageBand chosen, nothing to say
};

class FallbackTest : public TargetTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, GarageBandReceivesTheKeysAndTheLogSaysWhyOnce)
{
    store(GetParam().stored);
    mWorkspace.launch("cubase", std::nullopt);
    auto controller = makeAwakeController();
    sendAll(*controller);
    EXPECT_TRUE(mKeys.chords().empty());
    EXPECT_EQ(mKeys.events().size(), 12u);
    std::vector<std::string> mentions;
    for (const auto& line : mLog.lines())
        if (line.find("target application") != std::string::npos)
            mentions.push_back(line);
    ASSERT_EQ(mentions.size(), GetParam().logged ? 1u : 0u) << testing::PrintToString(mLog.lines());
    if (GetParam().logged) {
        EXPECT_NE(mentions[0].find(GetParam().logged), std::string::npos) << mentions[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, FallbackTest,
    testing::Values(
        FallbackCase{"Nothing", {}, nullptr},
        FallbackCase{"GarageBand", {{kTargetKey, kGarageBand}}, nullptr},
        FallbackCase{"UnknownName", {{kTargetKey, "Cubase"}}, "\"Cubase\" is not one Cuebolt knows"},
        FallbackCase{"NotAString", {{kTargetKey, std::int64_t{3}}}, nullptr},
        FallbackCase{"OtherWithoutApplication", {{kTargetKey, kOther}}, "\"Other\" names no application"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetTest, PrefsChangedSwitchesTheTarget)
{
    mWorkspace.launch("vlc", std::nullopt, 4004);
    auto controller = makeAwakeController();
    store({{kTargetKey, "VLC"}});
    controller->prefsChanged(Notification{});
    sendAll(*controller);
    EXPECT_EQ(mKeys.chords().size(), 5u); // VLC has no go-to-start key
    EXPECT_TRUE(mKeys.events().empty());
}

struct ProgramCase {
    const char* executable;
    const char* program;
    bool matches;
};

class ExecutableRuleTest : public testing::TestWithParam<ProgramCase> {};

TEST_P(ExecutableRuleTest, VersionedAndVariantNamesAreTheProgram)
{
    EXPECT_EQ(executableIsProgram(GetParam().executable, GetParam().program), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExecutableRuleTest,
    testing::Values(ProgramCase{"ardour", "ardour", true}, ProgramCase{"ardour-8.12.0", "ardour", true},
                    ProgramCase{"ardour8", "ardour", true}, ProgramCase{"Ardour_8", "ardour", true},
                    ProgramCase{"mscore4portable", "mscore", true},
                    ProgramCase{"ardourtools", "ardour", false}, ProgramCase{"ardou", "ardour", false},
                    ProgramCase{"ardour8-lua", "ardour", false},
                    ProgramCase{"ardour-8.12-lua", "ardour", false},
                    ProgramCase{"vlc-cache-gen", "vlc", false}, ProgramCase{"ardour-", "ardour", false},
                    ProgramCase{"xardour", "ardour", false}, ProgramCase{"anything", "", false}));

struct ChordCase {
    const char* text;
    std::optional<KeyChord> chord;
};

class KeyChordTest : public testing::TestWithParam<ChordCase> {};

TEST_P(KeyChordTest, ParsesAndDescribesBack)
{
    const auto chord = parseKeyChord(GetParam().text);
    EXPECT_EQ(chord, GetParam().chord);
    if (chord) {
        EXPECT_EQ(parseKeyChord(describeKeyChord(*chord)), chord);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, KeyChordTest,
    testing::Values(ChordCase{"space", KeyChord{0, "space"}},
                    ChordCase{"shift+Left", KeyChord{KeyChord::Shift, "Left"}},
                    ChordCase{" ctrl + shift+l ", KeyChord{KeyChord::Control | KeyChord::Shift, "l"}},
                    ChordCase{"alt+super+F9", KeyChord{KeyChord::Alt | KeyChord::Super, "F9"}},
                    ChordCase{"ctrl+plus", KeyChord{KeyChord::Control, "plus"}}, ChordCase{"", std::nullopt},
                    ChordCase{"ctrl+", std::nullopt}, ChordCase{"hyper+l", std::nullopt},
                    ChordCase{"+", std::nullopt}, ChordCase{"page up", std::nullopt}));

TEST(TargetProfilesTest, EveryProfileIsFoundByNameAndHasAPlayKey)
{
    for (const Target& profile : profiles()) {
        EXPECT_EQ(profileNamed(profile.name), &profile);
        EXPECT_FALSE(profile.executables.empty()) << profile.name;
        EXPECT_TRUE(profile.keys[2]) << profile.name << " has no play key";
    }
}

} // namespace
