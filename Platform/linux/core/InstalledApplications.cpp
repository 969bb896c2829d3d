// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/InstalledApplications.h"

#include "DesktopEntry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Platform {

namespace {

std::vector<fs::path> folders(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::stringstream list(value && *value ? value : fallback);
    std::vector<fs::path> found;
    for (std::string folder; std::getline(list, folder, ':');)
        if (!folder.empty())
            found.emplace_back(folder);
    return found;
}

std::vector<fs::path> applicationFolders()
{
    std::vector<fs::path> found;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        found.emplace_back(dataHome);
    else if (const char* home = std::getenv("HOME"))
        found.push_back(fs::path(home) / ".local/share");
    for (auto& folder : folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        found.push_back(std::move(folder));
    for (auto& folder : found)
        folder /= "applications";
    return found;
}

// The desktop file id: the path below applications/ with '/' as '-'.
std::string desktopFileId(const fs::path& file, const fs::path& applications)
{
    std::string id = file.lexically_relative(applications).string();
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

bool shown(const DesktopEntry::Keys& keys)
{
    const auto is = [&](const char* key, const char* value) {
        const auto found = keys.find(key);
        return found != keys.end() && found->second == value;
    };
    return is("Type", "Application") && !is("Hidden", "true") && !is("NoDisplay", "true");
}

} // namespace

std::vector<DesktopApplication> desktopApplications()
{
    std::vector<DesktopApplication> applications;
    std::set<std::string> seen;
    for (const fs::path& folder : applicationFolders()) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::string id = desktopFileId(it->path(), folder);
            if (it->path().extension() != ".desktop" || !seen.insert(id).second)
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            const auto keys = DesktopEntry::parse(std::string(std::istreambuf_iterator<char>(in), {}));
            const auto exec = keys.find("Exec");
            const auto name = keys.find("Name");
            const auto program = exec == keys.end() ? std::nullopt : DesktopEntry::execProgram(exec->second);
            if (!shown(keys) || !program || name == keys.end())
                continue;
            applications.push_back(
                {name->second, fs::path(*program).filename().string(), it->path().string(), id});
        }
    }
    std::sort(applications.begin(), applications.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return applications;
}

bool executableOnPath(const std::function<bool(std::string_view)>& matches)
{
    for (const fs::path& folder : folders("PATH", "/usr/local/bin:/usr/bin:/bin")) {
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (matches(name) && it->is_regular_file(error) && access(it->path().c_str(), X_OK) == 0)
                return true;
        }
    }
    return false;
}

} // namespace Platform
