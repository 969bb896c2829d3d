// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The main job on Wayland desktops, each a headless compositor started by the test, with GarageBand
// an X11 application under XWayland, and under sway a native Wayland window as the target too.
#include "EditorWindow.h"
#include "HeadlessKWin.h"
#include "HeadlessMutter.h"
#include "HeadlessSway.h"
#include "HeadlessWeston.h"
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "RawKeyWatch.h"
#include "WaitUntil.h"
#include "WevKeys.h"
#include "X11Screen.h"

#include "TargetApplications.h"

#include "Platform/Linux/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>
#include <thread>

using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};
constexpr int kPresses = 20;
// The X key code of z on a German layout (y's on a US one).
constexpr int kGermanZ = 29;

std::vector<std::uint8_t> functionMessage(int function)
{
    return {0xF0, 0x7D, std::uint8_t(function + 1), 0xF7};
}

// The compositor tells the new window it is active and XWayland that no X window has the focus in
// separate messages: waits for the second to have landed.
bool losesFocus(X11Screen& screen, X11Screen::Window window)
{
    return TestSupport::waitUntil([&] { return !screen.holdsInputFocus(window); });
}

// Why the desktop cannot run here, for one that can tell.
template <class Desktop> std::optional<std::string> unavailable()
{
    if constexpr (requires { Desktop::unavailable(); })
        return Desktop::unavailable();
    return std::nullopt;
}

// The rig on a desktop the test started: its own servers and settings, JACK, no X window manager.
std::unique_ptr<MainJobRig> rigOn(std::shared_ptr<PrivateDesktop> desktop)
{
    return std::make_unique<MainJobRig>(MainJobRig::Options{.useMachineServers = false,
                                                            .windowManager = std::nullopt,
                                                            .privateSettings = true,
                                                            .jack = true,
                                                            .desktop = std::move(desktop)});
}

// The rig on a desktop, GarageBand and an editor window on its XWayland, the listener started.
template <class Desktop> class WaylandDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = unavailable<Desktop>())
            GTEST_SKIP() << *why;
        mDesktop = startDesktop();
        mRig = rigOn(mDesktop);
        mScreen = std::make_unique<X11Screen>();
        mRig->startTarget();
        const auto garageBandWindow = mScreen->viewableWindowTitled("GarageBand");
        ASSERT_TRUE(garageBandWindow);
        mGarageBandWindow = *garageBandWindow;
        mEditor = std::make_unique<EditorWindow>(*mScreen);
        mRig->startListener();
        ASSERT_TRUE(mRig->waitForListenerStart()) << listenerSaid();
        ASSERT_TRUE(mRig->waitForSenderConnection()) << listenerSaid();
    }

    virtual std::shared_ptr<Desktop> startDesktop() { return std::make_shared<Desktop>(); }

    std::string listenerSaid() { return testing::PrintToString(mRig->listener()->lines()); }
    // The listener's line about the desktop, from "desktop: " on.
    std::string startUpLine()
    {
        const auto index = mRig->listener()->waitForLine("desktop: ", 0ms);
        if (!index)
            return "";
        const std::string line = mRig->listener()->lines().at(*index);
        return line.substr(line.find("desktop: "));
    }

    // The start-up line names the compositor and its pid, then says `paths`.
    void expectStartUpLine(const std::string& compositor, const std::string& paths)
    {
        EXPECT_EQ(startUpLine().find("desktop: Wayland (" + compositor + ", pid "), 0u) << listenerSaid();
        EXPECT_NE(startUpLine().find(paths), std::string::npos) << startUpLine();
    }
    std::string xwaylandDisplay() const { return mDesktop->clientEnvironment().at("DISPLAY"); }

    // kPresses plays, each after focusElsewhere took the focus from GarageBand: every press and
    // release reaches GarageBand, and no key the editor.
    void expectEveryPressAtGarageBand(const std::function<void()>& focusElsewhere)
    {
        const int space = xKeyCodeOf(XK_space);
        for (int press = 0; press < kPresses; ++press) {
            focusElsewhere();
            ASSERT_TRUE(losesFocus(*mScreen, mGarageBandWindow)) << "press " << press;
            mRig->sender().send({kPlay});
            for (const bool down : {true, false}) {
                const auto event = mRig->nextKeyEvent();
                ASSERT_TRUE(event) << "press " << press << ": GarageBand received nothing; the editor "
                                   << (mEditor->receivedKey() ? "did" : "did not") << "; listener said "
                                   << listenerSaid() << "\n"
                                   << mDesktop->name() << " said:\n"
                                   << mDesktop->log();
                EXPECT_EQ(keycodeOf(*event), space) << *event;
                EXPECT_EQ(isKeyPress(*event), down) << *event;
            }
        }
        EXPECT_FALSE(mEditor->receivedKey()) << "a key reached the editor";
    }

    // GarageBand's go-to-start is Z (where Y is on a US layout), its cycle C and its record R: each
    // arrives as its letter, pressed after focusElsewhere.
    void expectGarageBandsLetters(const std::function<void()>& focusElsewhere)
    {
        for (const auto& [function, keysym] :
             std::vector<std::pair<int, std::string>>{{0, "z"}, {4, "c"}, {5, "r"}}) {
            focusElsewhere();
            ASSERT_TRUE(losesFocus(*mScreen, mGarageBandWindow));
            mRig->sender().send({functionMessage(function)});
            const auto event = mRig->nextKeyEvent();
            ASSERT_TRUE(event) << "function " << function << ": GarageBand received nothing; listener said "
                               << listenerSaid();
            EXPECT_TRUE(isKeyPress(*event)) << *event;
            EXPECT_NE(event->find(" keysym=" + keysym + " "), std::string::npos)
                << "function " << function << ": " << *event;
            ASSERT_TRUE(mRig->nextKeyEvent()) << "no release";
        }
    }

    // As above, each press after a new native Wayland window took the focus.
    void expectEveryPressAtGarageBandWithANativeWindowFocused()
    {
        std::unique_ptr<CapturedProcess> native;
        expectEveryPressAtGarageBand([&] {
            // wev says when its toplevel is the active one.
            native.reset();
            native = std::make_unique<CapturedProcess>(std::vector<std::string>{"stdbuf", "-oL", "wev"});
            ASSERT_TRUE(native->waitForLine("activated", 10s)) << testing::PrintToString(native->lines());
        });
    }

    std::shared_ptr<Desktop> mDesktop;
    std::unique_ptr<MainJobRig> mRig;
    std::unique_ptr<X11Screen> mScreen;
    X11Screen::Window mGarageBandWindow = 0;
    std::unique_ptr<EditorWindow> mEditor;
};

using MutterTest = WaylandDesktopTest<HeadlessMutter>;
using WestonTest = WaylandDesktopTest<HeadlessWeston>;
using SwayTest = WaylandDesktopTest<HeadlessSway>; // sway's default: `focus_on_window_activation urgent`

TEST_F(MutterTest, TheStartUpLineNamesMutterAndTheXWaylandPath)
{
    expectStartUpLine("mutter", "); windows are activated through _NET_ACTIVE_WINDOW on XWayland " +
                                    xwaylandDisplay() + ", keys are posted with XTest");
}

TEST_F(MutterTest, EveryPressReachesGarageBandWithAnX11WindowFocused)
{
    expectEveryPressAtGarageBand([this] { ASSERT_TRUE(mScreen->giveInputFocus(mEditor->window())); });
    // The requests carry a real server time, which mutter does not take for a client's bug.
    EXPECT_EQ(mDesktop->countLogLines("Buggy client sent a _NET_ACTIVE_WINDOW message"), 0u)
        << mDesktop->log();
}

TEST_F(MutterTest, EveryPressReachesGarageBandWithANativeWaylandWindowFocused)
{
    expectEveryPressAtGarageBandWithANativeWindowFocused();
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
        mRig->sender().send({kPlay});
    EXPECT_FALSE(keys.nextKeyPress(1s)) << "the listener posted a key; it said " << listenerSaid();
    EXPECT_EQ(mRig->listener()->countLines("weston offers no way"), 1u) << listenerSaid();
    EXPECT_EQ(mRig->listener()->countLines("did not take the keyboard focus"), 0u) << listenerSaid();
    // The watch does see keys: one of ours.
    const int space = xKeyCodeOf(XK_space);
    keys.pressKey(space);
    EXPECT_EQ(keys.nextKeyPress(5s), space);
}

TEST_F(SwayTest, TheStartUpLineNamesSwayAndTheForeignToplevelPath)
{
    expectStartUpLine("sway", "; windows are activated through wlr-foreign-toplevel-management "
                              "(_NET_ACTIVE_WINDOW on XWayland " +
                                  xwaylandDisplay() +
                                  " for a process without a toplevel), keys are posted with XTest to X "
                                  "windows and through a virtual keyboard to native ones");
}

// Under `urgent` sway only marks a window that asks for the focus: the foreign-toplevel request
// is what brings GarageBand forward.
TEST_F(SwayTest, EveryPressReachesGarageBandWithAnX11WindowFocused)
{
    expectEveryPressAtGarageBand([this] { ASSERT_TRUE(mDesktop->focusWindowTitled(EditorWindow::kTitle)); });
    EXPECT_EQ(mRig->listener()->countLines("did not take the keyboard focus"), 0u) << listenerSaid();
}

// The listener's keymap German: its virtual keyboard is the seat's keyboard, whose keymap sway
// hands to XWayland's own keyboard, while XTest's keyboard keeps XWayland's start-up keymap.
class SwayGermanLayoutTest : public SwayTest {
protected:
    SwayGermanLayoutTest() : mLayout("XKB_DEFAULT_LAYOUT", std::string("de")) {}
    ScopedEnvironmentVariable mLayout;
};

TEST_F(SwayGermanLayoutTest, GarageBandsLettersArriveAsTheLetters)
{
    // XWayland's keyboard takes the German keymap once an X window has the focus (z on the key of
    // the US y): the presses come when it and XTest's keyboard differ.
    ASSERT_TRUE(mDesktop->focusWindowTitled(EditorWindow::kTitle));
    TestSupport::waitUntil([] { return xKeyCodeOf(XK_z) == kGermanZ; }, 10s);
    ASSERT_EQ(xKeyCodeOf(XK_z), kGermanZ) << "XWayland's keyboard did not take the German keymap";
    expectGarageBandsLetters([this] { ASSERT_TRUE(mDesktop->focusWindowTitled(EditorWindow::kTitle)); });
}

// wev, a native Wayland window, chosen as the target application by its executable name, with a
// key per function, letters among them; an X11 editor has the focus before each press.
template <class Desktop> class NativeTargetTest : public testing::TestWithParam<const char*> {
protected:
    struct Typed {
        const char* keysym;
        bool shift;
    };

    virtual std::shared_ptr<Desktop> startDesktop() = 0;
    virtual void focusEditor() = 0;

    void SetUp() override
    {
        if (const auto why = unavailable<Desktop>())
            GTEST_SKIP() << *why;
        mDesktop = startDesktop();
        mRig = rigOn(mDesktop);
        mScreen = std::make_unique<X11Screen>();
        using namespace TargetApplications;
        Platform::FilePreferenceStore store;
        const std::string listener = MainJobRig::listenerBundleIdentifier();
        store.CFPreferencesSetValue(kTargetKey, std::string(kOther), listener);
        store.CFPreferencesSetValue(kOtherApplicationKey, std::string("wev"), listener);
        store.CFPreferencesSetValue(
            kOtherKeysKey, Platform::PlistArray{"Home", "shift+Left", "space", "Right", "z", "shift+y"},
            listener);
        store.CFPreferencesSynchronize(listener);

        mWev = std::make_unique<CapturedProcess>(
            std::vector<std::string>{"stdbuf", "-oL", "wev", "-f", "wl_keyboard:key", "-f",
                                     "wl_keyboard:modifiers", "-f", "xdg_toplevel:configure"});
        ASSERT_TRUE(mWev->waitForLine("xdg_toplevel", 10s));
        mEditor = std::make_unique<EditorWindow>(*mScreen);
        mRig->startListener();
        ASSERT_TRUE(mRig->waitForListenerStart()) << listenerSaid();
        ASSERT_TRUE(mRig->waitForSenderConnection()) << listenerSaid();
    }

    std::string listenerSaid() { return testing::PrintToString(mRig->listener()->lines()); }
    std::string wevSaidFrom(std::size_t from) const
    {
        std::string text;
        const auto lines = mWev->lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            text += lines[i] + "\n";
        return text;
    }

    void expectEachFunctionTypedIntoWev()
    {
        const std::vector<Typed> typed = {{"Home", false},  {"Left", true}, {"space", false},
                                          {"Right", false}, {"z", false},   {"Y", true}};
        std::size_t from = mWev->lines().size();
        for (int function = 0; function < 6; ++function) {
            focusEditor();
            mRig->sender().send({functionMessage(function)});
            const auto press = wevTyped(*mWev, typed[function].keysym, from);
            ASSERT_TRUE(press) << "function " << function << ": wev did not get " << typed[function].keysym
                               << "; listener said " << listenerSaid() << "\nwev said since the last key:\n"
                               << wevSaidFrom(from) << "\n"
                               << mDesktop->name() << " said:\n"
                               << mDesktop->log();
            EXPECT_EQ(press->shiftHeld, typed[function].shift) << typed[function].keysym;
            from = press->next;
        }
        EXPECT_FALSE(mEditor->receivedKey()) << "a key reached the editor";
    }

    std::shared_ptr<Desktop> mDesktop;
    std::unique_ptr<MainJobRig> mRig;
    std::unique_ptr<X11Screen> mScreen;
    std::unique_ptr<CapturedProcess> mWev;
    std::unique_ptr<EditorWindow> mEditor;
};

// The listener's virtual keyboard takes xkbcommon's default keymap, which XKB_DEFAULT_LAYOUT sets.
class SwayNativeTargetTest : public NativeTargetTest<HeadlessSway> {
protected:
    SwayNativeTargetTest() : mLayout("XKB_DEFAULT_LAYOUT", std::string(GetParam())) {}
    std::shared_ptr<HeadlessSway> startDesktop() override { return std::make_shared<HeadlessSway>(); }
    void focusEditor() override { ASSERT_TRUE(mDesktop->focusWindowTitled(EditorWindow::kTitle)); }

    ScopedEnvironmentVariable mLayout;
};

TEST_P(SwayNativeTargetTest, EachFunctionTypesItsKeyIntoTheNativeWindow)
{
    expectEachFunctionTypedIntoWev();
}

INSTANTIATE_TEST_SUITE_P(Layouts, SwayNativeTargetTest, testing::Values("us", "de"));

// KWin on its own layout (kxkbrc), the listener granted KWin's restricted interfaces (or not).
class KWinDesktop {
protected:
    static std::shared_ptr<HeadlessKWin> startKWin(const std::string& layout, bool granted)
    {
        HeadlessKWin::Options options{.layout = layout};
        if (granted)
            options.granted.push_back(MainJobRig::listenerExecutable());
        return std::make_shared<HeadlessKWin>(options);
    }
};

class KWinTest : public WaylandDesktopTest<HeadlessKWin>, protected KWinDesktop {
protected:
    std::shared_ptr<HeadlessKWin> startDesktop() override { return startKWin("us", true); }
};

TEST_F(KWinTest, TheStartUpLineNamesKWinAndBothPaths)
{
    expectStartUpLine("kwin_wayland", "; windows are activated through org_kde_plasma_window_management "
                                      "(_NET_ACTIVE_WINDOW on XWayland " +
                                          xwaylandDisplay() +
                                          " for X windows), keys are posted with XTest to X windows and "
                                          "through org_kde_kwin_fake_input to native ones");
}

TEST_F(KWinTest, EveryPressReachesGarageBandWithAnX11WindowFocused)
{
    expectEveryPressAtGarageBand([this] { ASSERT_TRUE(mScreen->activateFromTaskbar(mEditor->window())); });
}

TEST_F(KWinTest, EveryPressReachesGarageBandWithANativeWaylandWindowFocused)
{
    expectEveryPressAtGarageBandWithANativeWindowFocused();
}

class KWinGermanLayoutTest : public KWinTest {
protected:
    std::shared_ptr<HeadlessKWin> startDesktop() override { return startKWin("de", true); }
};

// KWin gives XWayland its layout from the start.
TEST_F(KWinGermanLayoutTest, GarageBandsLettersArriveAsTheLetters)
{
    ASSERT_EQ(xKeyCodeOf(XK_z), kGermanZ) << "XWayland's keyboard did not take the German keymap";
    expectGarageBandsLetters([this] { ASSERT_TRUE(mScreen->activateFromTaskbar(mEditor->window())); });
}

// KWin on the parameter's layout, the listener granted KWin's restricted interfaces or not.
template <bool granted>
class KWinNativeTarget : public NativeTargetTest<HeadlessKWin>, protected KWinDesktop {
protected:
    std::shared_ptr<HeadlessKWin> startDesktop() override { return startKWin(GetParam(), granted); }
    void focusEditor() override { ASSERT_TRUE(mScreen->activateFromTaskbar(mEditor->window())); }
};

// The listener types through KWin's fake input device in the keys of KWin's layout.
using KWinNativeTargetTest = KWinNativeTarget<true>;

TEST_P(KWinNativeTargetTest, EachFunctionTypesItsKeyIntoTheNativeWindow)
{
    expectEachFunctionTypedIntoWev();
}

INSTANTIATE_TEST_SUITE_P(Layouts, KWinNativeTargetTest, testing::Values("us", "de"));

// Without the desktop entry KWin hides its window management and fake input from the listener.
using KWinUngrantedNativeTargetTest = KWinNativeTarget<false>;

TEST_P(KWinUngrantedNativeTargetTest, NoKeyGoesAnywhereAndTheStartUpLineSaysWhyOnce)
{
    const std::string refusal = "native Wayland windows cannot be reached";
    const auto startUp = mRig->listener()->waitForLine("desktop: ", 0ms);
    ASSERT_TRUE(startUp) << listenerSaid();
    EXPECT_NE(mRig->listener()->lines().at(*startUp).find(refusal), std::string::npos) << listenerSaid();
    focusEditor();
    RawKeyWatch keys;
    const std::size_t from = mWev->lines().size();
    for (int function = 0; function < 6; ++function)
        mRig->sender().send({functionMessage(function)});
    EXPECT_FALSE(keys.nextKeyPress(2s)) << "the listener posted a key; it said " << listenerSaid();
    EXPECT_FALSE(mWev->waitForLine("key:", 0ms, from)) << testing::PrintToString(mWev->lines());
    EXPECT_FALSE(mEditor->receivedKey()) << "a key reached the editor";
    EXPECT_EQ(mRig->listener()->countLines(refusal), 1u) << listenerSaid();
}

INSTANTIATE_TEST_SUITE_P(Layouts, KWinUngrantedNativeTargetTest, testing::Values("us"));

} // namespace
