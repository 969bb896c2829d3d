// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/DesktopPaths.h"

#include <gtest/gtest.h>

using Platform::DesktopPaths;
using Platform::DesktopSession;
using Activation = DesktopPaths::Activation;
using Keys = DesktopPaths::Keys;
using Kind = DesktopSession::Kind;

namespace {

DesktopSession wayland(const std::string& compositor, std::set<std::string> globals = {})
{
    DesktopSession session;
    session.kind = Kind::Wayland;
    session.x11Display = ":1";
    session.waylandSocket = "/run/user/1000/wayland-0";
    session.compositor = compositor;
    session.compositorPid = compositor.empty() ? 0 : 1234;
    session.unknownWhy = compositor.empty() ? "nothing answers at /run/user/1000/wayland-0" : "";
    session.globals = std::move(globals);
    session.executable = "/usr/bin/cuebolt-listener";
    return session;
}

DesktopSession x11()
{
    DesktopSession session;
    session.kind = Kind::X11;
    session.x11Display = ":0";
    return session;
}

struct Case {
    std::string name;
    DesktopSession session;
    Activation activation;
    Keys keys;
    std::string line;
};

class DesktopPathsTest : public testing::TestWithParam<Case> {};

TEST_P(DesktopPathsTest, ChoosesThePathAndSaysSoInOneLine)
{
    const Case& c = GetParam();
    const auto paths = DesktopPaths::choose(c.session);
    EXPECT_EQ(paths.activation, c.activation);
    EXPECT_EQ(paths.keys, c.keys);
    EXPECT_EQ(Platform::describeDesktop(c.session, paths), c.line);
}

const std::string kThroughXWayland =
    "; windows are activated through _NET_ACTIVE_WINDOW on XWayland :1, keys are posted with XTest";

const std::string kKWinRefusal =
    "; native Wayland windows cannot be reached: KWin gives org_kde_plasma_window_management and "
    "org_kde_kwin_fake_input only to programs a desktop entry grants them (X-KDE-Wayland-Interfaces), and "
    "none names /usr/bin/cuebolt-listener";

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopPathsTest,
    testing::Values(
        Case{"X11", x11(), Activation::X11WindowManager, Keys::XTest,
             "desktop: X11 (:0); windows are activated through _NET_ACTIVE_WINDOW on :0, keys are posted "
             "with XTest"},
        Case{"mutter", wayland("mutter", {"wl_compositor", "xdg_wm_base", "xdg_activation_v1"}),
             Activation::X11WindowManager, Keys::XTest,
             "desktop: Wayland (mutter, pid 1234)" + kThroughXWayland},
        Case{"gnome_shell", wayland("gnome-shell"), Activation::X11WindowManager, Keys::XTest,
             "desktop: Wayland (gnome-shell, pid 1234)" + kThroughXWayland},
        // KWin as it shows itself to a program that no desktop entry grants its restricted interfaces,
        // under either of its process names.
        Case{"kwin_wayland_not_granted", wayland("kwin_wayland", {"wl_compositor", "org_kde_plasma_shell"}),
             Activation::X11WindowManager, Keys::XTest,
             "desktop: Wayland (kwin_wayland, pid 1234)" + kThroughXWayland + kKWinRefusal},
        Case{"kwin_wrapper_not_granted",
             wayland("kwin_wayland_wr", {"wl_compositor", "org_kde_plasma_shell"}),
             Activation::X11WindowManager, Keys::XTest,
             "desktop: Wayland (kwin_wayland_wr, pid 1234)" + kThroughXWayland + kKWinRefusal},
        Case{"kwin_granted",
             wayland("kwin_wayland_wr", {"wl_compositor", "org_kde_plasma_shell",
                                         "org_kde_plasma_window_management", "org_kde_kwin_fake_input"}),
             Activation::PlasmaWindowManagement, Keys::XTestAndFakeInput,
             "desktop: Wayland (kwin_wayland_wr, pid 1234); windows are activated through "
             "org_kde_plasma_window_management (_NET_ACTIVE_WINDOW on XWayland :1 for X windows), keys are "
             "posted with XTest to X windows and through org_kde_kwin_fake_input to native ones"},
        Case{"kwin_granted_window_management_only",
             wayland("kwin_wayland",
                     {"wl_compositor", "org_kde_plasma_shell", "org_kde_plasma_window_management"}),
             Activation::PlasmaWindowManagement, Keys::XTest,
             "desktop: Wayland (kwin_wayland, pid 1234); windows are activated through "
             "org_kde_plasma_window_management (_NET_ACTIVE_WINDOW on XWayland :1 for X windows), keys are "
             "posted with XTest; native Wayland windows cannot be reached: KWin does not give this program "
             "its fake input"},
        Case{"sway",
             wayland("sway", {"wl_compositor", "zwlr_foreign_toplevel_manager_v1",
                              "zwp_virtual_keyboard_manager_v1"}),
             Activation::ForeignToplevel, Keys::XTestAndVirtualKeyboard,
             "desktop: Wayland (sway, pid 1234); windows are activated through "
             "wlr-foreign-toplevel-management "
             "(_NET_ACTIVE_WINDOW on XWayland :1 for a process without a toplevel), keys are posted with "
             "XTest to "
             "X windows and through a virtual keyboard to native ones"},
        Case{"wlroots_without_virtual_keyboard", wayland("labwc", {"zwlr_foreign_toplevel_manager_v1"}),
             Activation::ForeignToplevel, Keys::XTest,
             "desktop: Wayland (labwc, pid 1234); windows are activated through "
             "wlr-foreign-toplevel-management "
             "(_NET_ACTIVE_WINDOW on XWayland :1 for a process without a toplevel), keys are posted with "
             "XTest"},
        Case{"weston", wayland("weston", {"wl_compositor", "weston_desktop_shell"}), Activation::None,
             Keys::None,
             "desktop: Wayland (weston, pid 1234): weston offers no way to bring a window forward; no keys "
             "will be posted"},
        Case{"unknown_compositor", wayland(""), Activation::X11WindowManager, Keys::XTest,
             "desktop: Wayland (compositor unknown: nothing answers at /run/user/1000/wayland-0)" +
                 kThroughXWayland},
        Case{"wayland_without_xwayland",
             [] {
                 auto session = wayland("mutter");
                 session.x11Display.clear();
                 return session;
             }(),
             Activation::None, Keys::None,
             "desktop: Wayland (mutter, pid 1234): there is no XWayland (DISPLAY is not set), and native "
             "windows cannot be reached; no keys will be posted"},
        Case{"no_display", DesktopSession{}, Activation::None, Keys::None,
             "desktop: no display: neither WAYLAND_DISPLAY nor DISPLAY is set, so no window can be reached; "
             "no "
             "keys will be posted"}),
    [](const auto& info) { return info.param.name; });

} // namespace
