// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/DesktopPaths.h"

namespace Platform {

namespace {

using Activation = DesktopPaths::Activation;
using Keys = DesktopPaths::Keys;

// Offered by wlroots compositors (sway, Hyprland, river, labwc, wayfire...).
constexpr const char* kForeignToplevelManager = "zwlr_foreign_toplevel_manager_v1";
constexpr const char* kVirtualKeyboardManager = "zwp_virtual_keyboard_manager_v1";
// Offered by KWin, the last two only to programs a desktop entry grants them.
constexpr const char* kPlasmaShell = "org_kde_plasma_shell";
constexpr const char* kPlasmaWindowManagement = "org_kde_plasma_window_management";
constexpr const char* kFakeInput = "org_kde_kwin_fake_input";

DesktopPaths refused(std::string why)
{
    return {Activation::None, Keys::None, std::move(why), {}};
}

DesktopPaths throughXServer()
{
    return {Activation::X11WindowManager, Keys::XTest, {}, {}};
}

std::string describeSession(const DesktopSession& session)
{
    switch (session.kind) {
    case DesktopSession::Kind::None:
        return "no display";
    case DesktopSession::Kind::X11:
        return "X11 (" + session.x11Display + ")";
    case DesktopSession::Kind::Wayland:
        break;
    }
    if (session.compositor.empty())
        return "Wayland (compositor unknown: " + session.unknownWhy + ")";
    return "Wayland (" + session.compositor + ", pid " + std::to_string(session.compositorPid) + ")";
}

std::string describeKeys(Keys keys)
{
    switch (keys) {
    case Keys::XTest:
        return "keys are posted with XTest";
    case Keys::XTestAndVirtualKeyboard:
        return "keys are posted with XTest to X windows and through a virtual keyboard to native ones";
    case Keys::XTestAndFakeInput:
        return "keys are posted with XTest to X windows and through org_kde_kwin_fake_input to native ones";
    case Keys::None:
        break;
    }
    return "no keys will be posted";
}

} // namespace

DesktopPaths DesktopPaths::choose(const DesktopSession& session)
{
    if (session.kind == DesktopSession::Kind::None)
        return refused("neither WAYLAND_DISPLAY nor DISPLAY is set, so no window can be reached");
    if (session.kind == DesktopSession::Kind::X11)
        return throughXServer();
    if (session.compositor == "weston")
        return refused("weston offers no way to bring a window forward");
    if (session.x11Display.empty())
        return refused("there is no XWayland (DISPLAY is not set), and native windows cannot be reached");
    // wlroots: sway honours _NET_ACTIVE_WINDOW only with `focus_on_window_activation focus`, while
    // the foreign-toplevel request activates X and native windows alike.
    if (session.offers(kForeignToplevelManager))
        return {Activation::ForeignToplevel,
                session.offers(kVirtualKeyboardManager) ? Keys::XTestAndVirtualKeyboard : Keys::XTest,
                {},
                {}};
    // KWin lists its windows and takes keys only from programs a desktop entry grants it; X windows
    // keep the EWMH and XTest path, which its X11 manager honours.
    if (session.offers(kPlasmaWindowManagement))
        return {Activation::PlasmaWindowManagement,
                session.offers(kFakeInput) ? Keys::XTestAndFakeInput : Keys::XTest,
                {},
                session.offers(kFakeInput) ? "" : "KWin does not give this program its fake input"};
    if (session.offers(kPlasmaShell)) {
        auto paths = throughXServer();
        paths.nativeRefusal = "KWin gives " + std::string(kPlasmaWindowManagement) + " and " + kFakeInput +
                              " only to programs a desktop entry grants them (X-KDE-Wayland-Interfaces), and "
                              "none names " +
                              session.executable;
        return paths;
    }
    // mutter (GNOME) honours _NET_ACTIVE_WINDOW for XWayland windows, and KWin's X11 manager does
    // under X11. An unknown compositor may not, but the wait for the focus keeps keys out of other
    // windows either way.
    return throughXServer();
}

std::string describeDesktop(const DesktopSession& session, const DesktopPaths& paths)
{
    const std::string line = "desktop: " + describeSession(session);
    if (paths.activation == Activation::None)
        return line + ": " + paths.refusal + "; " + describeKeys(Keys::None);
    const std::string server =
        (session.kind == DesktopSession::Kind::Wayland ? "XWayland " : "") + session.x11Display;
    const std::string native = paths.nativeRefusal.empty()
                                   ? ""
                                   : "; native Wayland windows cannot be reached: " + paths.nativeRefusal;
    if (paths.activation == Activation::ForeignToplevel)
        return line +
               "; windows are activated through wlr-foreign-toplevel-management (_NET_ACTIVE_WINDOW on " +
               server + " for a process without a toplevel), " + describeKeys(paths.keys);
    if (paths.activation == Activation::PlasmaWindowManagement)
        return line + "; windows are activated through " + kPlasmaWindowManagement +
               " (_NET_ACTIVE_WINDOW on " + server + " for X windows), " + describeKeys(paths.keys) + native;
    return line + "; windows are activated through _NET_ACTIVE_WINDOW on " + server + ", " +
           describeKeys(paths.keys) + native;
}

} // namespace Platform
