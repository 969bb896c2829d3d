// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

struct xcb_connection_t;

namespace Platform {

struct X11Atoms;

// How an X client names its top-level window: what a Wayland compositor running it under
// XWayland calls the window (its app_id is the class, or else the instance, of WM_CLASS).
struct X11WindowIdentity {
    std::string instance;
    std::string className;
    std::string title;
};

// Looks up the identity of a process's top-level window on $DISPLAY over a private connection.
// Not thread-safe: its owner serialises the calls.
class X11WindowIdentities {
public:
    X11WindowIdentities();
    ~X11WindowIdentities();

    // None when the process has no managed top-level window, or there is no display.
    std::optional<X11WindowIdentity> ofProcess(pid_t pid);

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };

    std::unique_ptr<xcb_connection_t, Disconnect> mConnection;
    std::unique_ptr<X11Atoms> mAtoms;
    std::uint32_t mRoot = 0;
};

} // namespace Platform
