// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Linux/DesktopSession.h"

#include <string>

namespace Platform {

// How the listener brings the target's window forward and how its keys get there, for the desktop
// it runs on.
struct DesktopPaths {
    enum class Activation {
        X11WindowManager, // _NET_ACTIVE_WINDOW (or raise and focus) on $DISPLAY, XWayland's under Wayland
        // wlroots' foreign-toplevel management, _NET_ACTIVE_WINDOW for a process without a toplevel
        ForeignToplevel,
        // KWin: Plasma's window management for native windows, _NET_ACTIVE_WINDOW for X ones
        PlasmaWindowManagement,
        None, // nothing can activate: every press is refused
    };
    enum class Keys {
        XTest,
        XTestAndVirtualKeyboard, // XTest to X windows, a virtual keyboard to native Wayland ones
        XTestAndFakeInput,       // XTest to X windows, KWin's fake input to native Wayland ones
        None,
    };

    Activation activation = Activation::None;
    Keys keys = Keys::None;
    std::string refusal; // with Activation::None: why, for the log
    // Why native Wayland windows cannot be reached where the desktop could reach them; else empty.
    std::string nativeRefusal;

    bool operator==(const DesktopPaths&) const = default;

    static DesktopPaths choose(const DesktopSession& session);
};

// The one start-up line that names the session, the compositor and the paths chosen.
std::string describeDesktop(const DesktopSession& session, const DesktopPaths& paths);

} // namespace Platform
