// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <optional>
#include <string>

namespace Platform {

// The user's home folder: $HOME when set, else the password database's entry for this user; none
// when neither names one.
std::optional<std::string> NSHomeDirectory();
// Another user's home folder, from the password database; the current user's when `user` is empty.
std::optional<std::string> NSHomeDirectoryForUser(const std::string& user);

} // namespace Platform
