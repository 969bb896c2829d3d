// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The main job where users are: under a real window manager, with another application's window
// focused before every press. Keys go to GarageBand once it holds the focus, or nowhere.
#include "EditorWindow.h"
#include "MainJobRig.h"
#include "X11Screen.h"

#include "LiveKeymap.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

using namespace TestSupport;
using namespace std::chrono_literals;
using Kind = PrivateWindowManager::Kind;

namespace {

const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};

class FocusElsewhereTest : public testing::TestWithParam<Kind> {
protected:
    FocusElsewhereTest()
        : mRig({.useMachineServers = false,
                .windowManager = GetParam(),
                .privateSettings = true,
                .jack = true,
                .desktop = nullptr})
    {
    }

    // Starts GarageBand (with the stand-in's options), then the editor, which takes the focus.
    void startApplications(const std::vector<std::string>& garageBandOptions = {})
    {
        mRig.startTarget(garageBandOptions);
        mEditor = std::make_unique<EditorWindow>(mScreen);
        mRig.startListener();
        ASSERT_TRUE(mRig.waitForListenerStart()) << testing::PrintToString(mRig.listener()->lines());
        ASSERT_TRUE(mRig.waitForSenderConnection()) << testing::PrintToString(mRig.listener()->lines());
    }

    // As a person clicking into the editor would.
    void focusEditor() { ASSERT_TRUE(mScreen.giveInputFocus(mEditor->window())); }

    MainJobRig mRig;
    X11Screen mScreen;
    std::unique_ptr<EditorWindow> mEditor;
};

TEST_P(FocusElsewhereTest, EveryPressReachesGarageBandAndNoneTheFocusedWindow)
{
    startApplications();
    const int space = xKeyCodeOf(XK_space);
    for (int press = 0; press < 20; ++press) {
        focusEditor();
        mRig.sender().send({kPlay});
        for (const bool down : {true, false}) {
            const auto event = mRig.nextKeyEvent();
            ASSERT_TRUE(event) << "press " << press << ": GarageBand received nothing; the editor "
                               << (mEditor->receivedKey() ? "did" : "did not") << "; listener said "
                               << testing::PrintToString(mRig.listener()->lines());
            EXPECT_EQ(keycodeOf(*event), space) << *event;
            EXPECT_EQ(isKeyPress(*event), down) << *event;
        }
    }
    EXPECT_FALSE(mEditor->receivedKey()) << "a key reached the editor";
}

TEST_P(FocusElsewhereTest, GarageBandThatNeverTakesTheFocusGetsNoKeyAndTheLogSaysWhy)
{
    startApplications({"--no-input"});
    focusEditor();
    mRig.sender().send({kPlay});
    const auto index = mRig.listener()->waitForLine("did not take the keyboard focus", 10s);
    ASSERT_TRUE(index) << testing::PrintToString(mRig.listener()->lines());
    const std::string line = mRig.listener()->lines().at(*index);
    EXPECT_NE(line.find("\"GarageBand\" of process " + std::to_string(mRig.target()->pid())),
              std::string::npos)
        << line;
    EXPECT_EQ(mRig.listener()->countLines("did not take the keyboard focus"), 1u);
    EXPECT_FALSE(mEditor->receivedKey(500)) << "a key reached the editor";
    EXPECT_FALSE(mRig.nextKeyEvent(0)) << "a key reached GarageBand without the focus";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, FocusElsewhereTest, testing::Values(Kind::Openbox, Kind::Metacity),
                         [](const auto& info) { return PrivateWindowManager::programName(info.param); });

} // namespace
