// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Processes.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace Doubles {

// A process list the test fills by name; counts how often it was walked.
class FakeProcessList : public Platform::ProcessList {
public:
    std::vector<Platform::RunningProcess> runningProcesses() override
    {
        ++mQueries;
        return mProcesses;
    }

    pid_t add(const std::string& name)
    {
        mProcesses.push_back({mNextPid, name, std::nullopt, std::nullopt});
        return mNextPid++;
    }
    void remove(const std::string& name)
    {
        std::erase_if(mProcesses, [&](const Platform::RunningProcess& p) { return p.name == name; });
    }
    int queries() const { return mQueries; }

    // Does not wait: a process ends only when the test removes it. The waits asked are recorded.
    bool waitForExit(pid_t pid, std::chrono::milliseconds timeout) override
    {
        mWaits.push_back({pid, timeout});
        return std::none_of(mProcesses.begin(), mProcesses.end(),
                            [&](const Platform::RunningProcess& p) { return p.pid == pid; });
    }
    struct Wait {
        pid_t pid;
        std::chrono::milliseconds timeout;
        bool operator==(const Wait&) const = default;
    };
    const std::vector<Wait>& waits() const { return mWaits; }

private:
    std::vector<Platform::RunningProcess> mProcesses;
    pid_t mNextPid = 1000;
    int mQueries = 0;
    std::vector<Wait> mWaits;
};

} // namespace Doubles
