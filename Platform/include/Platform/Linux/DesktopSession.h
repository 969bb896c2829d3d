// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <set>
#include <string>
#include <sys/types.h>

namespace Platform {

// The graphical session the process runs in, as its environment and the compositor tell it: an X11
// session, or a Wayland one with the compositor serving the socket and the globals it offers.
struct DesktopSession {
    enum class Kind { None, X11, Wayland };

    Kind kind = Kind::None;
    std::string x11Display;    // $DISPLAY (under Wayland: the XWayland server's)
    std::string waylandSocket; // the socket the compositor was looked for at
    std::string compositor;    // the process name behind the socket; empty when unknown
    pid_t compositorPid = 0;
    std::string unknownWhy;        // why the compositor is unknown, for the log
    std::set<std::string> globals; // interfaces the compositor announces (wl_registry)
    std::string executable;        // this program's path, by which KWin grants interfaces

    bool offers(const std::string& interface) const { return globals.count(interface) != 0; }

    // Reads the environment (WAYLAND_DISPLAY, XDG_SESSION_TYPE, XDG_RUNTIME_DIR, DISPLAY), this
    // program's path and,
    // under Wayland, asks the compositor: one connection, one round trip, bounded in time.
    static DesktopSession detect();
};

} // namespace Platform
