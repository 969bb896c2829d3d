// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

// A child process started with posix_spawnp; SIGTERM then SIGKILL on destruction. Every test
// starts its programs through this class (CapturedProcess adds the collection of their output).
class ChildProcess {
public:
    struct Setup {
        std::vector<int> keepOpenFds{}; // stay open in the child
        int standardOutput = -1;        // becomes its standard output when >= 0
        int standardError = -1;         // becomes its standard error when >= 0
        bool inputFromNull = false;     // standard input reads /dev/null instead of ours
        // Changes to our environment for the child: a value is set, none removes the variable.
        std::map<std::string, std::optional<std::string>> environment{};
    };

    explicit ChildProcess(const std::vector<std::string>& argv);
    ChildProcess(const std::vector<std::string>& argv, const Setup& setup);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return mPid; }
    bool running();
    void signal(int signalNumber);
    // Sends SIGTERM and waits at most timeoutMs for the exit; returns the exit status (waitpid form).
    int terminate(int timeoutMs = 5000);
    // Waits at most timeoutMs; true (and the status) when the process ended.
    bool waitForExit(int timeoutMs, int* status = nullptr);

private:
    pid_t mPid = -1;
    bool mReaped = false;
    int mStatus = 0;
};

// Runs a program to its end, at most timeout; true when it exited with status 0.
bool runsToSuccess(const std::vector<std::string>& argv,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace TestSupport
