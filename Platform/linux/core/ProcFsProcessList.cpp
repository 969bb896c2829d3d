// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/ProcFsProcessList.h"

#include "BundleLayout.h"
#include "FileDescriptor.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits.h>
#include <memory>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {
namespace {

namespace fs = std::filesystem;

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::optional<pid_t> pidFromName(std::string_view name)
{
    pid_t pid = 0;
    const auto result = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (result.ec != std::errc() || result.ptr != name.data() + name.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

std::optional<std::string> linkedExecutable(const std::string& procDir)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink((procDir + "/exe").c_str(), target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
        return std::nullopt;
    std::string path(target, static_cast<std::size_t>(n));
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted))
        path.resize(path.size() - deleted.size());
    return path;
}

// argv[0], for processes whose exe link we may not read; empty for kernel threads and zombies.
std::optional<std::string> firstArgument(const std::string& procDir)
{
    const int fd = ::open((procDir + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[PATH_MAX];
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    const std::size_t length = ::strnlen(buffer, static_cast<std::size_t>(n));
    if (length == 0)
        return std::nullopt;
    return std::string(buffer, length);
}

// What ties a process to this login session: the session bus and the X display it was started
// with. A variable this process lacks decides nothing.
struct SessionMarks {
    std::optional<std::string> busAddress;
    std::optional<std::string> display;

    static constexpr std::string_view busVariable = "DBUS_SESSION_BUS_ADDRESS=";
    static constexpr std::string_view displayVariable = "DISPLAY=";

    static SessionMarks ofThisProcess()
    {
        SessionMarks marks;
        if (const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            marks.busAddress = bus;
        if (const char* display = std::getenv("DISPLAY"))
            marks.display = display;
        return marks;
    }

    // The environment the process was started with; other users' processes cannot be read.
    static std::optional<SessionMarks> ofProcess(const std::string& procDir)
    {
        constexpr std::size_t kMaxEnvironment = 1 << 20;
        const int fd = ::open((procDir + "/environ").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::nullopt;
        std::string environment;
        char buffer[8192];
        ssize_t n = 0;
        while (environment.size() < kMaxEnvironment &&
               ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                environment.append(buffer, std::size_t(n));
        ::close(fd);
        SessionMarks marks;
        for (std::size_t start = 0; start < environment.size();) {
            std::size_t end = environment.find('\0', start);
            if (end == std::string::npos)
                end = environment.size();
            const std::string_view entry(environment.data() + start, end - start);
            if (entry.starts_with(busVariable))
                marks.busAddress = std::string(entry.substr(busVariable.size()));
            else if (entry.starts_with(displayVariable))
                marks.display = std::string(entry.substr(displayVariable.size()));
            start = end + 1;
        }
        return marks;
    }

    bool shares(const SessionMarks& other) const
    {
        if (!busAddress && !display)
            return true;
        return (busAddress && other.busAddress == busAddress) || (display && other.display == display);
    }
};

bool ownedByThisUser(const std::string& procDir)
{
    struct stat status {};
    return ::stat(procDir.c_str(), &status) == 0 && status.st_uid == ::getuid();
}

RunningProcess describe(pid_t pid, const fs::path& executable)
{
    RunningProcess process;
    process.pid = pid;
    const auto bundle = bundleEnclosingCode(executable);
    if (bundle && bundle->extension() == ".app") {
        process.name = bundle->stem().string();
        process.bundlePath = bundle->string();
        if (const auto info = Bundle::bundleWithPath(bundle->string()))
            process.bundleIdentifier = info->bundleIdentifier();
    } else {
        process.name = executable.filename().string();
    }
    return process;
}

} // namespace

std::vector<RunningProcess> ProcFsProcessList::runningProcesses()
{
    std::vector<RunningProcess> processes;
    std::unique_ptr<DIR, CloseDir> proc(::opendir("/proc"));
    if (!proc) {
        NSLog(std::string("cannot list /proc: ") + std::strerror(errno) + "; no running processes are known");
        return processes;
    }
    const SessionMarks thisSession = SessionMarks::ofThisProcess();
    while (const dirent* entry = ::readdir(proc.get())) {
        const auto pid = pidFromName(entry->d_name);
        if (!pid)
            continue;
        const std::string procDir = "/proc/" + std::string(entry->d_name);
        if (*pid != ::getpid()) {
            if (!ownedByThisUser(procDir))
                continue;
            const auto marks = SessionMarks::ofProcess(procDir);
            if (!marks || !thisSession.shares(*marks))
                continue;
        }
        // A process that ends while we look yields neither and is skipped.
        auto executable = linkedExecutable(procDir);
        if (!executable)
            executable = firstArgument(procDir);
        if (executable)
            processes.push_back(describe(*pid, *executable));
    }
    return processes;
}

bool ProcFsProcessList::waitForExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const FileDescriptor process(int(::syscall(SYS_pidfd_open, pid, 0)));
    if (process.get() < 0) {
        if (errno == ESRCH)
            return true;
        NSLog("cannot watch process " + std::to_string(pid) + " for its end: " + std::strerror(errno));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ended{process.get(), POLLIN, 0};
        const int ready = ::poll(&ended, 1, int(std::max(left.count(), std::int64_t{0})));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace Platform
