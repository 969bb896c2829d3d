// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ProcessAppIds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace Platform {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

bool appIdNames(const std::string& appId, const std::string& name)
{
    if (name.empty())
        return false;
    const std::size_t dot = appId.rfind('.');
    return sameIgnoringCase(appId, name) ||
           (dot != std::string::npos && sameIgnoringCase(std::string_view(appId).substr(dot + 1), name));
}

std::vector<std::string> executableNames(pid_t pid)
{
    const std::filesystem::path proc = "/proc/" + std::to_string(pid);
    std::vector<std::string> names;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink(proc / "exe", error);
    if (!error)
        names.push_back(executable.filename().string());
    std::string comm;
    if (std::ifstream(proc / "comm") >> comm && std::find(names.begin(), names.end(), comm) == names.end())
        names.push_back(comm);
    return names;
}

} // namespace Platform
