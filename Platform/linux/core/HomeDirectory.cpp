// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/HomeDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Platform {

std::optional<std::string> NSHomeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    return NSHomeDirectoryForUser({});
}

std::optional<std::string> NSHomeDirectoryForUser(const std::string& user)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    const int status = user.empty() ? getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found)
                                    : getpwnam_r(user.c_str(), &entry, buffer, sizeof buffer, &found);
    if (status != 0 || !found || !found->pw_dir)
        return std::nullopt;
    return found->pw_dir;
}

} // namespace Platform
