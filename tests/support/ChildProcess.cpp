// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ChildProcess.h"

#include "WaitUntil.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

// Ours with the changes applied, as "NAME=value" entries.
std::vector<std::string> environmentWith(const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!changes.count(text.substr(0, text.find('='))))
            entries.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value)
            entries.push_back(name + "=" + *value);
    return entries;
}

std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : ChildProcess(argv, Setup{}) {}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Setup& setup)
{
    std::vector<std::string> arguments = argv;
    std::vector<std::string> environment = environmentWith(setup.environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : setup.keepOpenFds) // clear close-on-exec by duplicating onto itself
        posix_spawn_file_actions_adddup2(&actions, fd, fd);
    if (setup.inputFromNull)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (setup.standardOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, setup.standardOutput, STDOUT_FILENO);
    if (setup.standardError >= 0)
        posix_spawn_file_actions_adddup2(&actions, setup.standardError, STDERR_FILENO);
    const int rc = posix_spawnp(&mPid, arguments[0].c_str(), &actions, nullptr, pointersTo(arguments).data(),
                                pointersTo(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
}

ChildProcess::~ChildProcess()
{
    if (running())
        terminate();
}

bool ChildProcess::running()
{
    if (mReaped)
        return false;
    if (waitpid(mPid, &mStatus, WNOHANG) == mPid) {
        mReaped = true;
        return false;
    }
    return true;
}

void ChildProcess::signal(int signalNumber)
{
    if (running())
        kill(mPid, signalNumber);
}

bool ChildProcess::waitForExit(int timeoutMs, int* status)
{
    if (!waitUntil([this] { return !running(); }, std::chrono::milliseconds(timeoutMs)))
        return false;
    if (status)
        *status = mStatus;
    return true;
}

int ChildProcess::terminate(int timeoutMs)
{
    if (running()) {
        kill(mPid, SIGTERM);
        if (!waitForExit(timeoutMs)) {
            kill(mPid, SIGKILL);
            waitForExit(5000);
        }
    }
    return mStatus;
}

bool runsToSuccess(const std::vector<std::string>& argv, std::chrono::milliseconds timeout)
{
    ChildProcess child(argv);
    int status = -1;
    return child.waitForExit(int(timeout.count()), &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace TestSupport
