// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ChildProcess.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

// A child process whose stdout and stderr lines are collected as they come; its standard input is
// /dev/null.
class CapturedProcess {
public:
    explicit CapturedProcess(const std::vector<std::string>& argv, ChildProcess::Setup setup = {});
    ~CapturedProcess();
    CapturedProcess(const CapturedProcess&) = delete;
    CapturedProcess& operator=(const CapturedProcess&) = delete;

    pid_t pid() const { return mChild->pid(); }
    std::vector<std::string> lines() const;
    // The first line at or after index from that contains text, waiting at most timeout.
    std::optional<std::size_t> waitForLine(const std::string& text, std::chrono::milliseconds timeout,
                                           std::size_t from = 0) const;
    // How many lines contain text right now.
    std::size_t countLines(const std::string& text) const;
    void signal(int signalNumber);
    // Waits for the exit; the waitpid status, or none after the timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // Waits until every line is in: the output closed, which a process it started may delay.
    bool waitForEndOfOutput(std::chrono::milliseconds timeout) const;

private:
    void readLoop(int fd);

    std::unique_ptr<ChildProcess> mChild;
    std::optional<int> mStatus;
    std::thread mReader;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<std::string> mLines;
    bool mOutputEnded = false;
};

} // namespace TestSupport
