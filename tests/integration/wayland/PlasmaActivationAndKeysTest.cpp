// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ActiveWindowReports.h"
#include "CapturingLog.h"
#include "EditorWindow.h"
#include "HeadlessKWin.h"
#include "Platform/Linux/ActivatedWindowKeyEventPoster.h"
#include "Platform/Linux/FakeInputKeyEventPoster.h"
#include "Platform/Linux/PlasmaWindowActivator.h"
#include "Platform/Linux/X11WindowActivator.h"
#include "Platform/Linux/XTestKeyEventPoster.h"
#include "ScopedEnvironmentVariable.h"
#include "StandinTarget.h"
#include "WevKeys.h"
#include "X11Screen.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using TestSupport::CapturedProcess;
using TestSupport::EditorWindow;
using TestSupport::HeadlessKWin;
using TestSupport::ScopedEnvironmentVariable;
using TestSupport::StandinTarget;
using TestSupport::wevTyped;

namespace {

// A KWin session, this process's environment pointed at it, and the listener's activation and key
// path over it: Plasma's window management with the EWMH activator behind it, KWin's fake input
// for native windows and XTest for X windows. KWin gives its interfaces to this test program when
// `granted`, as the package's desktop entry gives them to the listener.
class PlasmaSession {
public:
    explicit PlasmaSession(bool granted)
        : kwin(HeadlessKWin::Options{.granted = granted ? std::vector<std::string>{thisProgram()}
                                                        : std::vector<std::string>{}})
    {
        for (const auto& [name, value] : kwin.clientEnvironment())
            environment.push_back(std::make_unique<ScopedEnvironmentVariable>(name, value));
        x11Activator = std::make_unique<Platform::X11WindowActivator>();
        x11Pump = std::make_unique<X11Test::EventPump>(*x11Activator);
        activator = Platform::PlasmaWindowActivator::connect(*x11Activator,
                                                             Platform::X11WindowActivator::kFocusTimeout);
        if (activator)
            pump = std::make_unique<X11Test::EventPump>(*activator);
        fakeInput = Platform::FakeInputKeyEventPoster::connect();
        xtest = std::make_unique<Platform::XTestKeyEventPoster>();
        keys = std::make_unique<Platform::ActivatedWindowKeyEventPoster>(
            fakeInput.get(), *xtest, [this] { return activator && activator->activatedNativeWindow(); });
    }

    static std::string thisProgram() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

    HeadlessKWin kwin;
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> environment;
    std::unique_ptr<Platform::X11WindowActivator> x11Activator;
    std::unique_ptr<X11Test::EventPump> x11Pump;
    std::unique_ptr<Platform::PlasmaWindowActivator> activator;
    std::unique_ptr<X11Test::EventPump> pump; // reads KWin's events as the listener's main thread does
    std::unique_ptr<Platform::FakeInputKeyEventPoster> fakeInput;
    std::unique_ptr<Platform::XTestKeyEventPoster> xtest;
    std::unique_ptr<Platform::ActivatedWindowKeyEventPoster> keys;
};

std::unique_ptr<CapturedProcess> startWev()
{
    auto wev = std::make_unique<CapturedProcess>(
        std::vector<std::string>{"stdbuf", "-oL", "wev", "-f", "wl_keyboard:key", "-f",
                                 "wl_keyboard:modifiers", "-f", "xdg_toplevel:configure"});
    return wev->waitForLine("xdg_toplevel", 10s) ? std::move(wev) : nullptr;
}

class PlasmaActivation : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = HeadlessKWin::unavailable())
            GTEST_SKIP() << *why;
    }
};

TEST_F(PlasmaActivation, KWinGivesWindowManagementAndFakeInputOnlyToAGrantedProgram)
{
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "not granted");
        PlasmaSession session(granted);
        EXPECT_EQ(session.activator != nullptr, granted);
        EXPECT_EQ(session.fakeInput != nullptr, granted);
    }
}

// The editor takes the focus as from a taskbar before each activation; the activation returns
// once KWin has made the window active, and the key goes there.
TEST_F(PlasmaActivation, NativeWindowTakesTheFocusFromAnXWindowEveryTime)
{
    PlasmaSession session(true);
    ASSERT_NE(session.activator, nullptr);
    ASSERT_NE(session.fakeInput, nullptr);
    const auto wev = startWev();
    ASSERT_TRUE(wev);
    X11Screen screen;
    EditorWindow other(screen, "Other");

    int activated = 0;
    int keysArrived = 0;
    std::size_t from = wev->lines().size();
    for (int press = 0; press < 20; ++press) {
        ASSERT_TRUE(screen.activateFromTaskbar(other.window()));
        activated += session.activator->activateWindowOfProcess(wev->pid()) &&
                     session.activator->activatedNativeWindow();
        session.keys->postKeyChord({0, "space"});
        const auto typed = wevTyped(*wev, "space", from);
        keysArrived += typed.has_value();
        if (typed)
            from = typed->next;
    }
    EXPECT_EQ(activated, 20);
    EXPECT_EQ(keysArrived, 20);
    EXPECT_FALSE(other.receivedKey());
}

// An X window keeps the X path (_NET_ACTIVE_WINDOW, then XTest), also with a native window
// focused before.
TEST_F(PlasmaActivation, XWindowIsActivatedTheX11WayAndTakesItsKeysThroughXTest)
{
    PlasmaSession session(true);
    ASSERT_NE(session.activator, nullptr);
    StandinTarget target;
    X11Screen screen;
    const auto wev = startWev();
    ASSERT_TRUE(wev);
    ASSERT_TRUE(wev->waitForLine("activated", 10s));
    ASSERT_TRUE(session.activator->activateWindowOfProcess(target.pid()));
    EXPECT_FALSE(session.activator->activatedNativeWindow());
    session.keys->postKeyChord({0, "space"});
    EXPECT_TRUE(target.waitForLine([](const std::string& line) {
        return line.rfind("KeyPress", 0) == 0 && line.find(" keysym=space ") != std::string::npos;
    }));
}

// Two native windows activated in turn, by another program as a taskbar does and by the activator
// itself (whose waiting thread then reads KWin's answer): each change is reported once, with the
// window's process, never from two threads at once.
TEST_F(PlasmaActivation, ReportsTheActiveWindowWithItsProcessAtEachChange)
{
    TestSupport::ActiveWindowReports reports; // outlives the session, whose threads report to it
    PlasmaSession session(true);
    ASSERT_NE(session.activator, nullptr);
    const auto first = startWev();
    const auto second = startWev();
    ASSERT_TRUE(first && second);
    const auto taskbar = Platform::PlasmaWindowActivator::connect(
        *session.x11Activator, Platform::X11WindowActivator::kFocusTimeout);
    ASSERT_NE(taskbar, nullptr);
    X11Test::EventPump taskbarEvents(*taskbar);
    const Platform::ActiveWindowOwner firstOwner{first->pid(), "wev"};
    const Platform::ActiveWindowOwner secondOwner{second->pid(), "wev"};
    ASSERT_TRUE(taskbar->activateWindowOfProcess(second->pid()));

    session.activator->watchActiveWindow(reports.handler());
    ASSERT_TRUE(reports.waitForOwner(secondOwner));
    ASSERT_TRUE(taskbar->activateWindowOfProcess(first->pid()));
    ASSERT_TRUE(reports.waitForOwner(firstOwner));
    ASSERT_TRUE(session.activator->activateWindowOfProcess(second->pid()));
    ASSERT_TRUE(reports.waitForOwner(secondOwner));
    ASSERT_TRUE(taskbar->activateWindowOfProcess(second->pid())); // active already: no change
    ASSERT_TRUE(taskbar->activateWindowOfProcess(first->pid()));
    ASSERT_TRUE(reports.waitForOwner(firstOwner));

    EXPECT_EQ(reports.owners(), (std::vector{secondOwner, firstOwner, secondOwner, firstOwner}));
    EXPECT_FALSE(reports.overlapped());
}

TEST_F(PlasmaActivation, ProcessWithoutAWindowGoesToTheX11Activator)
{
    PlasmaSession session(true);
    ASSERT_NE(session.activator, nullptr);
    Doubles::CapturingLog log;
    EXPECT_FALSE(session.activator->activateWindowOfProcess(getpid()));
    EXPECT_FALSE(session.activator->activatedNativeWindow());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("has no visible top-level window"), std::string::npos) << log.lines()[0];
}

} // namespace
