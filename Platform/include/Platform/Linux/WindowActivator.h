// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <sys/types.h>

namespace Platform {

// Brings a running process's window to the front.
class WindowActivator {
public:
    virtual ~WindowActivator() = default;
    // Activates the visible, managed top-level window of the process and returns true once that
    // window holds the keyboard focus; false when it has no such window or the focus does not
    // arrive in time. Safe from any thread.
    virtual bool activateWindowOfProcess(pid_t pid) = 0;
    // False for a desktop where nothing can bring a window forward.
    virtual bool canActivateWindows() const { return true; }
};

} // namespace Platform
