// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Processes.h"

namespace Platform {

// This session's running processes as /proc shows them: the current user's processes that were
// started with this process's session bus address or X display (all of the user's when this process
// has neither). Another login, or a test's private bus and display, is another session: its
// listener or music application is not ours to see or drive.
// A process is named after its executable from /proc/<pid>/exe, or after argv[0] when that link
// cannot be read; kernel threads are left out.
class ProcFsProcessList : public ProcessList {
public:
    std::vector<RunningProcess> runningProcesses() override;
    // Sleeps on a pidfd of the process, so its end wakes it at once.
    bool waitForExit(pid_t pid, std::chrono::milliseconds timeout) override;
};

} // namespace Platform
