// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PrivateSharedMemory.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {
namespace {

constexpr const char* sharedMemory = "/dev/shm";
constexpr const char* jackRegistry = "/dev/shm/jack-shm-registry";

bool enterPrivateSharedMemory()
{
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0)
        return false;
    // Private first, so that the tmpfs below never shows in the machine's own mount namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return mount("tmpfs", sharedMemory, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") == 0;
}

bool jackdOfThisUserRuns()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0 || info.st_uid != getuid())
            continue;
        std::string name;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        if (name == "jackd" || name == "jackdbus")
            return true;
    }
    return false;
}

} // namespace

void usePrivateSharedMemory()
{
    static const bool done = [] {
        if (!enterPrivateSharedMemory() && !jackdOfThisUserRuns())
            std::remove(jackRegistry); // only dead servers can hold it: reclaim their slots
        return true;
    }();
    (void)done;
}

} // namespace TestSupport
