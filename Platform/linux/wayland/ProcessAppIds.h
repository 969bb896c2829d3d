// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

// The names a native Wayland window of the process may carry as app_id: the executable's file
// name, and the name the kernel keeps (which a program may set).
std::vector<std::string> executableNames(pid_t pid);

// Whether an app_id names that program, ignoring case; a desktop id ("org.example.Player") by its
// last part too.
bool appIdNames(const std::string& appId, const std::string& name);

} // namespace Platform
