// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <map>
#include <string>

// A display that tests start and stop themselves (a headless compositor with its XWayland, or
// Xvfb with a window manager): what a client needs in its environment to reach it.
class PrivateDesktop {
public:
    virtual ~PrivateDesktop() = default;
    // DISPLAY and, where the desktop has them, XAUTHORITY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
    virtual std::map<std::string, std::string> clientEnvironment() const = 0;
    // What the listener's start-up line should name ("mutter", "sway", ...).
    virtual std::string name() const = 0;
};
