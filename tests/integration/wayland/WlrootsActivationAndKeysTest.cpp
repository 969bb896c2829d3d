// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ActiveWindowReports.h"
#include "CapturingLog.h"
#include "EditorWindow.h"
#include "HeadlessSway.h"
#include "Platform/Linux/ActivatedWindowKeyEventPoster.h"
#include "Platform/Linux/VirtualKeyboardKeyEventPoster.h"
#include "Platform/Linux/WlrForeignToplevelActivator.h"
#include "Platform/Linux/X11WindowActivator.h"
#include "Platform/Linux/XTestKeyEventPoster.h"
#include "ScopedEnvironmentVariable.h"
#include "StandinTarget.h"
#include "WaitUntil.h"
#include "WevKeys.h"
#include "X11Screen.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using TestSupport::CapturedProcess;
using TestSupport::EditorWindow;
using TestSupport::HeadlessSway;
using TestSupport::ScopedEnvironmentVariable;
using TestSupport::StandinTarget;
using TestSupport::wevTyped;

namespace {

constexpr Platform::CGKeyCode kVirtualKeySpace = 49;
constexpr Platform::CGKeyCode kVirtualKeyLeftArrow = 123;
constexpr Platform::CGKeyCode kVirtualKeyRightArrow = 124;

// A sway session, this process's environment pointed at it, and the listener's activation and key
// path over it: foreign-toplevel activation with the EWMH one behind it, the virtual keyboard for
// native windows and XTest for X windows. The headless seat has no keyboard of its own, so the
// virtual keyboard takes xkbcommon's default keymap: XKB_DEFAULT_LAYOUT sets the session's layout.
class WlrootsSession {
public:
    // Without the pump, no other thread reads the activator's connection: a busy main thread.
    enum class MainThread { Pumps, Busy };

    explicit WlrootsSession(std::optional<std::string> layout = {}, MainThread mainThread = MainThread::Pumps)
        : layoutVariable("XKB_DEFAULT_LAYOUT", layout)
    {
        for (const auto& [name, value] : sway.clientEnvironment())
            environment.push_back(std::make_unique<ScopedEnvironmentVariable>(name, value));
        x11Activator = std::make_unique<Platform::X11WindowActivator>();
        x11Pump = std::make_unique<X11Test::EventPump>(*x11Activator);
        activator = Platform::WlrForeignToplevelActivator::connect(
            *x11Activator, Platform::X11WindowActivator::kFocusTimeout);
        if (activator && mainThread == MainThread::Pumps)
            pump = std::make_unique<X11Test::EventPump>(*activator);
        virtualKeyboard = Platform::VirtualKeyboardKeyEventPoster::connect();
        xtest = std::make_unique<Platform::XTestKeyEventPoster>();
        keys = std::make_unique<Platform::ActivatedWindowKeyEventPoster>(
            virtualKeyboard.get(), *xtest, [this] { return activator->activatedNativeWindow(); });
    }

    // Gives the window titled "Other" the focus, as a click into it would, and waits for it.
    bool focusOther(X11Screen& screen, X11Screen::Window other)
    {
        return sway.focusWindowTitled("Other") &&
               TestSupport::waitUntil([&] { return screen.holdsInputFocus(other); });
    }

    HeadlessSway sway;
    ScopedEnvironmentVariable layoutVariable;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> environment;
    std::unique_ptr<Platform::X11WindowActivator> x11Activator;
    std::unique_ptr<X11Test::EventPump> x11Pump;
    std::unique_ptr<Platform::WlrForeignToplevelActivator> activator;
    std::unique_ptr<X11Test::EventPump> pump;
    std::unique_ptr<Platform::VirtualKeyboardKeyEventPoster> virtualKeyboard;
    std::unique_ptr<Platform::XTestKeyEventPoster> xtest;
    std::unique_ptr<Platform::ActivatedWindowKeyEventPoster> keys;
};

// GarageBand's stand-in on the session's XWayland and an X window titled "Other" to take the focus
// from it.
struct XWaylandWindows {
    StandinTarget target;
    X11Screen screen;
    const EditorWindow other{screen, "Other"};
    const std::optional<X11Screen::Window> targetWindow = screen.viewableWindowTitled("GarageBand");
};

bool pressed(StandinTarget& target, const std::string& keysym)
{
    return target
        .waitForLine([&](const std::string& line) {
            return line.rfind("KeyPress", 0) == 0 &&
                   line.find(" keysym=" + keysym + " ") != std::string::npos;
        })
        .has_value();
}

} // namespace

TEST(WlrootsActivation, XWaylandWindowTakesTheFocusFromAnotherWindowEveryTime)
{
    WlrootsSession session; // sway's default: a window's own request for the focus only marks it urgent
    ASSERT_NE(session.activator, nullptr);
    XWaylandWindows windows;
    auto& [target, screen, other, targetWindow] = windows;
    ASSERT_TRUE(targetWindow);

    int activated = 0;
    int keysArrived = 0;
    for (int press = 0; press < 20; ++press) {
        ASSERT_TRUE(session.focusOther(screen, other.window()));
        if (session.activator->activateWindowOfProcess(target.pid()) && screen.holdsInputFocus(*targetWindow))
            ++activated;
        session.keys->CGPostKeyboardEvent(' ', kVirtualKeySpace, true);
        session.keys->CGPostKeyboardEvent(' ', kVirtualKeySpace, false);
        keysArrived += pressed(target, "space");
    }
    EXPECT_EQ(activated, 20);
    EXPECT_EQ(keysArrived, 20);
    EXPECT_FALSE(session.activator->activatedNativeWindow());
    if (const char* folder = std::getenv("CUEBOLT_SCREENSHOT_DIR")) {
        EXPECT_TRUE(session.sway.screenshot(std::string(folder) + "/sway-target-in-front.png"));
    }
}

// The compositor's answer is read by the activating thread itself.
TEST(WlrootsActivation, ActivationNeedsNoFreeMainThread)
{
    WlrootsSession session({}, WlrootsSession::MainThread::Busy);
    ASSERT_NE(session.activator, nullptr);
    XWaylandWindows windows;
    auto& [target, screen, other, targetWindow] = windows;
    ASSERT_TRUE(targetWindow);
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(session.focusOther(screen, other.window()));
        EXPECT_TRUE(session.activator->activateWindowOfProcess(target.pid())) << "press " << press;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return screen.holdsInputFocus(*targetWindow); }));
    }
}

TEST(WlrootsActivation, ProcessWithoutAToplevelGoesToTheX11Activator)
{
    WlrootsSession session;
    ASSERT_NE(session.activator, nullptr);
    Doubles::CapturingLog log;
    EXPECT_FALSE(session.activator->activateWindowOfProcess(getpid()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("has no visible top-level window"), std::string::npos) << log.lines()[0];
}

TEST(WlrootsActivation, ToplevelTheCompositorKeepsInTheBackIsNotActivatedAndSaysSo)
{
    WlrootsSession session;
    ASSERT_NE(session.activator, nullptr);
    XWaylandWindows windows;
    auto& [target, screen, other, targetWindow] = windows;
    ASSERT_TRUE(session.focusOther(screen, other.window()));
    // sway gives no window behind a fullscreen one the focus.
    ASSERT_TRUE(session.sway.command("[title=\"^Other$\"] fullscreen enable"));

    Doubles::CapturingLog log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session.activator->activateWindowOfProcess(target.pid()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * Platform::X11WindowActivator::kFocusTimeout + 1s);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"GarageBand\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("\"Other\""), std::string::npos) << log.lines()[0];
    session.keys->postKeyChord({0, "space"}); // what a caller that ignored the answer would do
    EXPECT_TRUE(target.staysQuiet(300));
}

// Two XWayland windows (whose app_id is their WM_CLASS) focused in turn through sway and by the
// activator itself: each change is reported once by app_id, with no process (the protocol names
// none), never from two threads at once.
TEST(WlrootsActivation, ReportsTheActivatedToplevelByItsAppIdAtEachChange)
{
    TestSupport::ActiveWindowReports reports; // outlives the session, whose threads report to it
    WlrootsSession session;
    ASSERT_NE(session.activator, nullptr);
    StandinTarget first(StandinTarget::builtPath(), {"--title", "First"});
    StandinTarget second(StandinTarget::builtPath(), {"--title", "Second"});
    const Platform::ActiveWindowOwner firstOwner{0, "First"};
    const Platform::ActiveWindowOwner secondOwner{0, "Second"};
    ASSERT_TRUE(session.sway.focusWindowTitled("Second"));

    session.activator->watchActiveWindow(reports.handler());
    ASSERT_TRUE(reports.waitForOwner(secondOwner)); // at once, or when the pump has read sway's answer
    const std::size_t from = reports.owners().size() - 1;
    ASSERT_TRUE(session.sway.focusWindowTitled("First"));
    ASSERT_TRUE(reports.waitForOwner(firstOwner));
    ASSERT_TRUE(session.activator->activateWindowOfProcess(second.pid()));
    ASSERT_TRUE(reports.waitForOwner(secondOwner));
    ASSERT_TRUE(session.sway.focusWindowTitled("Second")); // focused already: no change
    ASSERT_TRUE(session.sway.focusWindowTitled("First"));
    ASSERT_TRUE(reports.waitForOwner(firstOwner));

    const auto owners = reports.owners();
    EXPECT_EQ(std::vector(owners.begin() + std::ptrdiff_t(from), owners.end()),
              (std::vector{secondOwner, firstOwner, secondOwner, firstOwner}));
    EXPECT_FALSE(reports.overlapped());
}

// The six functions' keys (go-to-start, rewind, play/stop, forward, cycle, record as the default
// mappings press them) reach a native Wayland window, letters typed as the keysym asks on the
// layout; then an X window still gets the right keysyms through XTest.
class WlrootsNativeKeys : public testing::TestWithParam<const char*> {};

TEST_P(WlrootsNativeKeys, NativeWindowGetsEveryFunctionsKeyAndXWaylandStillGetsItsOwn)
{
    WlrootsSession session{std::string(GetParam())};
    ASSERT_NE(session.activator, nullptr);
    ASSERT_NE(session.virtualKeyboard, nullptr);
    CapturedProcess wev({"stdbuf", "-oL", "wev", "-f", "wl_keyboard:key", "-f", "wl_keyboard:modifiers", "-f",
                         "xdg_toplevel:configure"});
    ASSERT_TRUE(wev.waitForLine("xdg_toplevel", 10s));
    StandinTarget target;
    X11Screen screen;
    const EditorWindow other(screen, "Other");
    ASSERT_TRUE(session.focusOther(screen, other.window()));

    ASSERT_TRUE(session.activator->activateWindowOfProcess(wev.pid()));
    EXPECT_TRUE(session.activator->activatedNativeWindow());
    std::size_t from = wev.lines().size();
    for (const auto virtualKey : {kVirtualKeySpace, kVirtualKeyLeftArrow, kVirtualKeyRightArrow}) {
        session.keys->CGPostKeyboardEvent(0, virtualKey, true);
        session.keys->CGPostKeyboardEvent(0, virtualKey, false);
    }
    for (const char* keysym : {"space", "Left", "Right"}) {
        const auto press = wevTyped(wev, keysym, from);
        ASSERT_TRUE(press) << keysym;
        from = press->next;
    }
    struct Chord {
        const char* text;
        const char* keysym;
        bool shift;
    };
    for (const Chord& chord :
         {Chord{"Home", "Home", false}, Chord{"Return", "Return", false}, Chord{"shift+Left", "Left", true},
          Chord{"z", "z", false}, Chord{"y", "y", false}, Chord{"c", "c", false}, Chord{"l", "l", false},
          Chord{"shift+r", "R", true}, Chord{"R", "R", true}}) {
        ASSERT_EQ(session.keys->postKeyChord(*Platform::parseKeyChord(chord.text)), Platform::kCGErrorSuccess)
            << chord.text;
        const auto press = wevTyped(wev, chord.keysym, from);
        ASSERT_TRUE(press) << chord.text;
        EXPECT_EQ(press->shiftHeld, chord.shift) << chord.text;
        from = press->next;
    }

    ASSERT_TRUE(session.activator->activateWindowOfProcess(target.pid()));
    EXPECT_FALSE(session.activator->activatedNativeWindow());
    for (const char* letter : {"z", "y"}) {
        session.keys->postKeyChord({0, letter});
        EXPECT_TRUE(pressed(target, letter)) << letter;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WlrootsNativeKeys, testing::Values("us", "de"));
