// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The main job on Wayland desktops, each a headless compositor started by the test, with GarageBand
// an X11 application under XWayland.
#include "HeadlessMutter.h"
#include "HeadlessWeston.h"
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "RawKeyWatch.h"
#include "X11Screen.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>
#include <thread>

using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};
const std::string kEditorTitle = "Text Editor";
constexpr int kPresses = 20;

bool isKeyLine(const std::string& line)
{
    return line.rfind("Key", 0) == 0;
}

// The compositor tells the new window it is active and XWayland that no X window has the focus in
// separate messages: waits for the second to have landed.
bool losesFocus(X11Screen& screen, X11Screen::Window window)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (screen.holdsInputFocus(window)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The rig on a desktop, GarageBand and an editor window on its XWayland, the listener started.
template <class Desktop> class WaylandDesktopTest : public testing::Test {
protected:
    WaylandDesktopTest()
        : mDesktop(std::make_shared<Desktop>()), mRig({.useMachineServers = false,
                                                       .windowManager = std::nullopt,
                                                       .privateSettings = true,
                                                       .jack = true,
                                                       .desktop = mDesktop})
    {
    }

    void SetUp() override
    {
        mRig.startTarget();
        const auto garageBandWindow = mScreen.viewableWindowTitled("GarageBand");
        ASSERT_TRUE(garageBandWindow);
        mGarageBandWindow = *garageBandWindow;
        mEditor = std::make_unique<StandinTarget>(StandinTarget::builtPath(),
                                                  std::vector<std::string>{"--title", kEditorTitle});
        const auto editorWindow = mScreen.viewableWindowTitled(kEditorTitle);
        ASSERT_TRUE(editorWindow);
        mEditorWindow = *editorWindow;
        mRig.startListener();
        ASSERT_TRUE(mRig.waitForListenerStart()) << listenerSaid();
        ASSERT_TRUE(mRig.waitForSenderConnection()) << listenerSaid();
    }

    std::string listenerSaid() { return testing::PrintToString(mRig.listener()->lines()); }
    // The listener's line about the desktop, from "desktop: " on.
    std::string startUpLine()
    {
        const auto index = mRig.listener()->waitForLine("desktop: ", 0ms);
        if (!index)
            return "";
        const std::string line = mRig.listener()->lines().at(*index);
        return line.substr(line.find("desktop: "));
    }

    // kPresses plays, each after focusElsewhere took the focus from GarageBand: every press and
    // release reaches GarageBand, and no key the editor.
    void expectEveryPressAtGarageBand(const std::function<void()>& focusElsewhere)
    {
        const int space = xKeyCodeOf(XK_space);
        for (int press = 0; press < kPresses; ++press) {
            focusElsewhere();
            ASSERT_TRUE(losesFocus(mScreen, mGarageBandWindow)) << "press " << press;
            mRig.sender().send({kPlay});
            for (const bool down : {true, false}) {
                const auto event = mRig.nextKeyEvent();
                ASSERT_TRUE(event) << "press " << press << ": GarageBand received nothing; the editor "
                                   << (mEditor->waitForLine(isKeyLine, 0) ? "did" : "did not")
                                   << "; listener said " << listenerSaid() << "\n"
                                   << mDesktop->name() << " said:\n"
                                   << mDesktop->log();
                EXPECT_EQ(keycodeOf(*event), space) << *event;
                EXPECT_EQ(isKeyPress(*event), down) << *event;
            }
        }
        EXPECT_FALSE(mEditor->waitForLine(isKeyLine, 0)) << "a key reached the editor";
    }

    std::shared_ptr<Desktop> mDesktop;
    MainJobRig mRig;
    X11Screen mScreen;
    X11Screen::Window mGarageBandWindow = 0;
    std::unique_ptr<StandinTarget> mEditor;
    X11Screen::Window mEditorWindow = 0;
};

using MutterTest = WaylandDesktopTest<HeadlessMutter>;
using WestonTest = WaylandDesktopTest<HeadlessWeston>;

TEST_F(MutterTest, TheStartUpLineNamesMutterAndTheXWaylandPath)
{
    EXPECT_EQ(startUpLine().find("desktop: Wayland (mutter, pid "), 0u) << listenerSaid();
    EXPECT_NE(startUpLine().find("); windows are activated through _NET_ACTIVE_WINDOW on XWayland " +
                                 mDesktop->clientEnvironment().at("DISPLAY") +
                                 ", keys are posted with XTest"),
              std::string::npos)
        << startUpLine();
}

TEST_F(MutterTest, EveryPressReachesGarageBandWithAnX11WindowFocused)
{
    expectEveryPressAtGarageBand([this] { ASSERT_TRUE(mScreen.giveInputFocus(mEditorWindow)); });
    // The requests carry a real server time, which mutter does not take for a client's bug.
    EXPECT_EQ(mDesktop->countLogLines("Buggy client sent a _NET_ACTIVE_WINDOW message"), 0u)
        << mDesktop->log();
}

TEST_F(MutterTest, EveryPressReachesGarageBandWithANativeWaylandWindowFocused)
{
    std::unique_ptr<CapturedProcess> native;
    expectEveryPressAtGarageBand([&] {
        // A new window takes the focus; wev says when its toplevel is the active one.
        native.reset();
        native = std::make_unique<CapturedProcess>(std::vector<std::string>{"stdbuf", "-oL", "wev"});
        ASSERT_TRUE(native->waitForLine("activated", 10s)) << testing::PrintToString(native->lines());
    });
}

// Nothing has the keyboard under headless weston, so the raw key events at XWayland's root tell
// whether the listener posted a key at all.
TEST_F(WestonTest, NoKeyIsPostedAndTheStartUpLineSaysWhyOnce)
{
    EXPECT_EQ(startUpLine(), "desktop: Wayland (weston, pid " + std::to_string(mDesktop->pid()) +
                                 "): weston offers no way to bring a window forward; no keys will be posted")
        << listenerSaid();
    RawKeyWatch keys;
    for (int press = 0; press < 3; ++press)
        mRig.sender().send({kPlay});
    EXPECT_FALSE(keys.nextKeyPress(1s)) << "the listener posted a key; it said " << listenerSaid();
    EXPECT_EQ(mRig.listener()->countLines("weston offers no way"), 1u) << listenerSaid();
    EXPECT_EQ(mRig.listener()->countLines("did not take the keyboard focus"), 0u) << listenerSaid();
    // The watch does see keys: one of ours.
    const int space = xKeyCodeOf(XK_space);
    keys.pressKey(space);
    EXPECT_EQ(keys.nextKeyPress(5s), space);
}

} // namespace
