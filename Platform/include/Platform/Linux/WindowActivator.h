// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <sys/types.h>
#include <vector>

namespace Platform {

// Brings a running process's window to the front.
class WindowActivator {
public:
    virtual ~WindowActivator() = default;
    // Activates the visible, managed top-level window of the process and returns true once that
    // window holds the keyboard focus; false when it has no such window or the focus does not
    // arrive in time. Safe from any thread.
    virtual bool activateWindowOfProcess(pid_t pid) = 0;
    // The same for an application that runs as several processes (Hydrogen: a windowless
    // crash-reporting parent and the child with the windows): its main window among theirs. This
    // default tries the processes in turn.
    virtual bool activateMainWindowOfProcesses(const std::vector<pid_t>& pids)
    {
        for (const pid_t pid : pids)
            if (activateWindowOfProcess(pid))
                return true;
        return false;
    }
    // False for a desktop where nothing can bring a window forward.
    virtual bool canActivateWindows() const { return true; }
};

} // namespace Platform
