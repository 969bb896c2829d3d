// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// A target application other than GarageBand, chosen in the listener's domain: recognised by its
// executable name, brought forward under a window manager, keyed by keysym chords with their
// modifiers, while GarageBand runs beside it and receives nothing.
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "TemporaryDirectory.h"

#include "TargetApplications.h"

#include "Platform/Linux/FilePreferenceStore.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

const std::string kListenerID = MainJobRig::listenerBundleIdentifier();
// Bits of an X event's state mask (X.h's, whose None clashes with gtest).
constexpr long kShift = 0x1, kControl = 0x4, kAlt = 0x8;

std::vector<std::uint8_t> functionMessage(int function)
{
    return {0xF0, 0x7D, std::uint8_t(function + 1), 0xF7};
}

struct Press {
    int function;
    unsigned long keysym;
    long modifiers; // X state mask of the press
};

struct TargetCase {
    const char* name;
    const char* executable; // the stand-in runs under this file name
    Platform::PlistDictionary stored;
    std::vector<Press> presses;
    const char* layout = nullptr; // switched to after the listener started; none: the server's own
    std::vector<std::string> standinOptions{};
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << c.name;
}

class TargetApplicationTest : public testing::TestWithParam<TargetCase> {
protected:
    TargetApplicationTest() : mRig({.windowManager = PrivateWindowManager::Kind::Openbox}) {}

    void SetUp() override
    {
        Platform::FilePreferenceStore store;
        for (const auto& [key, value] : GetParam().stored)
            store.CFPreferencesSetValue(key, value, kListenerID);
        store.CFPreferencesSynchronize(kListenerID);

        mRig.startTarget(); // GarageBand, which must stay untouched
        mTarget = StandinTarget::startAs(mFolder.path(), GetParam().executable, GetParam().name,
                                         GetParam().standinOptions);
        mRig.startListener();
        ASSERT_TRUE(mRig.waitForListenerStart()) << testing::PrintToString(mRig.listener()->lines());
        ASSERT_TRUE(mRig.waitForSenderConnection()) << testing::PrintToString(mRig.listener()->lines());
    }

    TemporaryDirectory mFolder;
    MainJobRig mRig;
    std::unique_ptr<StandinTarget> mTarget;
};

TEST_P(TargetApplicationTest, EachFunctionTypesTheTargetsKeyWithItsModifiers)
{
    if (GetParam().layout) {
        ChildProcess setxkbmap({"setxkbmap", GetParam().layout});
        int status = 0;
        ASSERT_TRUE(setxkbmap.waitForExit(10000, &status));
        ASSERT_EQ(status, 0);
    }
    for (const Press& press : GetParam().presses) {
        const int key = xKeyCodeOf(press.keysym);
        ASSERT_NE(key, 0);
        mRig.sender().send({functionMessage(press.function)});
        // Modifier keys arrive as events of their own; the chord's key carries their state.
        const auto event = mTarget->waitForLine(
            [&](const std::string& line) { return isKeyPress(line) && keycodeOf(line) == key; });
        ASSERT_TRUE(event) << "function " << press.function << ": no press of X key " << key
                           << "; listener said " << testing::PrintToString(mRig.listener()->lines());
        EXPECT_EQ(modifierStateOf(*event) & (kShift | kControl | kAlt), press.modifiers) << *event;
    }
    EXPECT_FALSE(mRig.nextKeyEvent(0)) << "GarageBand received a key while another target is chosen";
}

using Platform::PlistArray;
using Platform::PlistDictionary;
using namespace TargetApplications;

INSTANTIATE_TEST_SUITE_P(
    Targets, TargetApplicationTest,
    testing::Values(TargetCase{"Ardour",
                               "ardour-8.12.0",
                               PlistDictionary{{kTargetKey, "Ardour"}},
                               {{0, XK_Home, 0}, {1, XK_Left, kShift}, {5, XK_r, kShift}, {2, XK_space, 0}}},
                    TargetCase{"Looper",
                               "looper",
                               PlistDictionary{{kTargetKey, kOther},
                                               {kOtherApplicationKey, "looper"},
                                               {kOtherKeysKey, PlistArray{"", "", "p", "", "ctrl+l", ""}}},
                               {{4, XK_l, kControl}, {2, XK_p, 0}}},
                    // On a German layout z and y trade keys and the slash is shift+7.
                    TargetCase{
                        "LooperOnAGermanLayout",
                        "looper",
                        PlistDictionary{{kTargetKey, kOther},
                                        {kOtherApplicationKey, "looper"},
                                        {kOtherKeysKey, PlistArray{"z", "", "slash", "", "ctrl+y", ""}}},
                        {{0, XK_z, 0}, {2, XK_slash, kShift}, {4, XK_y, kControl}},
                        "de"},
                    // Hydrogen: a windowless parent and a child whose mixer is mapped before its main
                    // window, both processes named "hydrogen"; the keys belong in the main window.
                    TargetCase{"Hydrogen",
                               "hydrogen",
                               PlistDictionary{{kTargetKey, "Hydrogen"}},
                               {{2, XK_space, 0}, {0, XK_BackSpace, 0}, {3, XK_F10, 0}, {2, XK_space, 0}},
                               nullptr,
                               {"--windowless-parent", "--mixer"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
