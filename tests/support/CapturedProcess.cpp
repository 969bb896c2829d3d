// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CapturedProcess.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

CapturedProcess::CapturedProcess(const std::vector<std::string>& argv, ChildProcess::Setup setup)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    setup.standardOutput = fds[1];
    if (setup.standardError < 0)
        setup.standardError = fds[1];
    setup.inputFromNull = true;
    try {
        mChild = std::make_unique<ChildProcess>(argv, setup);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    close(fds[1]);
    mReader = std::thread([this, fd = fds[0]] { readLoop(fd); });
}

CapturedProcess::~CapturedProcess()
{
    if (!mStatus) {
        mChild->signal(SIGKILL);
        waitForExit(std::chrono::seconds(5));
    }
    if (mReader.joinable())
        mReader.join();
}

void CapturedProcess::readLoop(int fd)
{
    std::string partial;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        partial.append(buffer, std::size_t(n));
        std::size_t newline;
        while ((newline = partial.find('\n')) != std::string::npos) {
            {
                std::lock_guard lock(mMutex);
                mLines.push_back(partial.substr(0, newline));
            }
            mChanged.notify_all();
            partial.erase(0, newline + 1);
        }
    }
    close(fd);
    {
        std::lock_guard lock(mMutex);
        mOutputEnded = true;
    }
    mChanged.notify_all();
}

std::vector<std::string> CapturedProcess::lines() const
{
    std::lock_guard lock(mMutex);
    return mLines;
}

std::optional<std::size_t> CapturedProcess::waitForLine(const std::string& text,
                                                        std::chrono::milliseconds timeout,
                                                        std::size_t from) const
{
    std::unique_lock lock(mMutex);
    std::optional<std::size_t> found;
    mChanged.wait_for(lock, timeout, [&] {
        for (std::size_t i = from; i < mLines.size(); ++i)
            if (mLines[i].find(text) != std::string::npos) {
                found = i;
                return true;
            }
        return false;
    });
    return found;
}

bool CapturedProcess::waitForEndOfOutput(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, timeout, [this] { return mOutputEnded; });
}

std::size_t CapturedProcess::countLines(const std::string& text) const
{
    std::lock_guard lock(mMutex);
    std::size_t count = 0;
    for (const auto& line : mLines)
        count += line.find(text) != std::string::npos;
    return count;
}

void CapturedProcess::signal(int signalNumber)
{
    mChild->signal(signalNumber);
}

std::optional<int> CapturedProcess::waitForExit(std::chrono::milliseconds timeout)
{
    int status = 0;
    if (!mStatus && mChild->waitForExit(int(timeout.count()), &status))
        mStatus = status;
    return mStatus;
}

} // namespace TestSupport
