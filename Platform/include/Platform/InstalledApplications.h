// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// An application the desktop's menus offer: a desktop entry in applications/ under $XDG_DATA_HOME
// (default ~/.local/share) or a folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
struct DesktopApplication {
    std::string name;          // its Name
    std::string program;       // the file name of the program its Exec starts
    std::string desktopFile;   // the entry's path
    std::string desktopFileId; // "org.example.Player.desktop"
};

// Every application entry once per desktop file id, the first found in that order; entries that are
// hidden, not shown in menus or not of type Application are left out. Sorted by name.
std::vector<DesktopApplication> desktopApplications();

// Whether a folder of $PATH holds an executable file whose name `matches`.
bool executableOnPath(const std::function<bool(std::string_view)>& matches);

} // namespace Platform
