// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The stored list of applications and the extra buttons: read as earlier versions stored a single
// target, written so that an earlier listener still drives the first application, and a damaged or
// foreign value replaced by a safe one with one line that says why.
#include "ApplicationList.h"

#include "CapturingLog.h"
#include "MemoryPreferenceStore.h"

#include <gtest/gtest.h>

using namespace ApplicationList;
using namespace Platform;
using namespace TargetApplications;

namespace {

const std::string kDomain = "com.plexwerk.cueboltlistener";

class ApplicationListTest : public testing::Test {
protected:
    void store(const PlistDictionary& values)
    {
        for (const auto& [key, value] : values)
            mPreferences.storeOnDisk(key, value, kDomain);
    }
    std::size_t linesMentioning(const std::string& text) const
    {
        std::size_t count = 0;
        for (const auto& line : mLog.lines())
            count += line.find(text) != std::string::npos;
        return count;
    }

    Doubles::CapturingLog mLog;
    Doubles::MemoryPreferenceStore mPreferences;
};

Keys keys(std::array<const char*, 6> texts)
{
    Keys parsed;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            parsed[i] = parseKeyChord(texts[i]);
    return parsed;
}

TEST_F(ApplicationListTest, TheSingleTargetOfEarlierVersionsIsAListOfOne)
{
    EXPECT_EQ(loadApplications(mPreferences, kDomain), Applications{ListedApplication::garageBand()});

    store({{kTargetKey, "Ardour"}});
    EXPECT_EQ(loadApplications(mPreferences, kDomain), (Applications{{"Ardour", {}, {}}}));

    store({{kTargetKey, kOther},
           {kOtherApplicationKey, "looper"},
           {kOtherKeysKey, PlistArray{"", "", "p", "", "ctrl+l", ""}}});
    EXPECT_EQ(loadApplications(mPreferences, kDomain),
              (Applications{{kOther, "looper", keys({nullptr, nullptr, "p", nullptr, "ctrl+l", nullptr})}}));
    EXPECT_TRUE(mLog.lines().empty());
}

TEST_F(ApplicationListTest, AStoredListReadsBackInOrderAndItsFirstIsWhatAnEarlierListenerReads)
{
    const Applications applications{
        {kOther, "looper", keys({"Home", nullptr, "ctrl+space", nullptr, nullptr, "shift+r"})},
        {"Ardour", {}, {}},
        ListedApplication::garageBand()};
    storeApplications(mPreferences, kDomain, applications);
    EXPECT_EQ(loadApplications(mPreferences, kDomain), applications);

    EXPECT_EQ(storedString(mPreferences, kTargetKey, kDomain), kOther);
    EXPECT_EQ(storedString(mPreferences, kOtherApplicationKey, kDomain), "looper");
    EXPECT_EQ(*mPreferences.CFPreferencesCopyValue(kOtherKeysKey, kDomain),
              PlistValue(PlistArray{"Home", "", "ctrl+space", "", "", "shift+r"}));

    storeApplications(mPreferences, kDomain, {{"mpv", {}, {}}, {"Ardour", {}, {}}});
    EXPECT_EQ(storedString(mPreferences, kTargetKey, kDomain), "mpv");
    EXPECT_TRUE(mLog.lines().empty());
}

struct DamagedCase {
    const char* name;
    PlistValue stored;
    const char* why;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedApplicationsTest : public ApplicationListTest,
                                public testing::WithParamInterface<DamagedCase> {};

// The single target stored beside them is not used either: a damaged list says nothing about which
// of the two the user meant.
TEST_P(DamagedApplicationsTest, GarageBandAloneAndOneLineThatSaysWhy)
{
    store({{kApplicationsKey, GetParam().stored}, {kTargetKey, "Ardour"}});
    EXPECT_EQ(loadApplications(mPreferences, kDomain), Applications{ListedApplication::garageBand()});
    ASSERT_EQ(mLog.lines().size(), 1u);
    EXPECT_EQ(linesMentioning(GetParam().why), 1u) << mLog.lines().front();
    EXPECT_EQ(linesMentioning("the keys go to GarageBand alone"), 1u) << mLog.lines().front();
}

const PlistDictionary kArdour{{kApplicationKey, "Ardour"}};

INSTANTIATE_TEST_SUITE_P(
    Stored, DamagedApplicationsTest,
    testing::Values(DamagedCase{"NotAList", PlistValue("Ardour"), "it is not a list"},
                    DamagedCase{"Empty", PlistValue(PlistArray{}), "it is empty"},
                    DamagedCase{"EntryNotADictionary", PlistValue(PlistArray{kArdour, "mpv"}),
                                "entry 2 is not a dictionary"},
                    DamagedCase{"UnknownApplication",
                                PlistValue(PlistArray{PlistDictionary{{kApplicationKey, "Cubase"}}}),
                                "entry 1 names \"Cubase\", which Cuebolt does not know"},
                    DamagedCase{"NoApplication", PlistValue(PlistArray{PlistDictionary{{"app", "mpv"}}}),
                                "entry 1 names no application"},
                    DamagedCase{"OtherWithoutExecutable",
                                PlistValue(PlistArray{PlistDictionary{{kApplicationKey, kOther}}}),
                                "entry 1 is \"Other\" without an executable"},
                    DamagedCase{"ListedTwice", PlistValue(PlistArray{kArdour, kArdour}),
                                "Ardour is listed twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationListTest, ExtraButtonsReadBackWithTheirKeysAndAMissingEndByteAdded)
{
    const ExtraButtons buttons{{"Undo",
                                {0xF0, 0x7D, 0x10, 0xF7},
                                {{"Ardour", {KeyChord::Control, "z"}}, {"mpv", {KeyChord::Control, "z"}}}},
                               {"Marker", {0xB0, 0x29, 0x7F}, {{"Ardour", {0, "Tab"}}}}};
    storeExtraButtons(mPreferences, kDomain, buttons);
    auto expected = buttons;
    expected[1].sysex.push_back(0xF7);
    EXPECT_EQ(loadExtraButtons(mPreferences, kDomain), expected);
    Doubles::MemoryPreferenceStore nothingStored;
    EXPECT_TRUE(loadExtraButtons(nothingStored, kDomain).empty());
    EXPECT_TRUE(mLog.lines().empty());
}

class DamagedButtonsTest : public ApplicationListTest, public testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedButtonsTest, NoExtraButtonAndOneLineThatSaysWhy)
{
    store({{kExtraButtonsKey, GetParam().stored}});
    EXPECT_TRUE(loadExtraButtons(mPreferences, kDomain).empty());
    ASSERT_EQ(mLog.lines().size(), 1u);
    EXPECT_EQ(linesMentioning(GetParam().why), 1u) << mLog.lines().front();
}

const PlistData kUndo{0xF0, 0x7D, 0x10, 0xF7};

INSTANTIATE_TEST_SUITE_P(
    Stored, DamagedButtonsTest,
    testing::Values(DamagedCase{"NotAList", PlistValue(PlistDictionary{}), "it is not a list"},
                    DamagedCase{"NoMessage", PlistValue(PlistArray{PlistDictionary{{kNameKey, "Undo"}}}),
                                "entry 1 has no message"},
                    DamagedCase{"EmptyMessage",
                                PlistValue(PlistArray{PlistDictionary{{kSysexKey, PlistData{}}}}),
                                "entry 1 has no message"},
                    DamagedCase{"KeysNotADictionary",
                                PlistValue(PlistArray{
                                    PlistDictionary{{kSysexKey, kUndo}, {kKeysKey, PlistArray{"ctrl+z"}}}}),
                                "entry 1's keys are not a dictionary"},
                    DamagedCase{"KeyNotAChord",
                                PlistValue(PlistArray{PlistDictionary{
                                    {kSysexKey, kUndo}, {kKeysKey, PlistDictionary{{"mpv", "ctrl+"}}}}}),
                                "entry 1's key for mpv is not a key"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
