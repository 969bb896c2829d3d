// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <filesystem>

// The running pane host (Platform/PreferencePane.h names it) as the workspace reaches it.
namespace Platform::PaneHost {

bool isOnSessionBus();
// Asks the running host to open the pane (org.freedesktop.Application.Open) and waits for its
// answer, so the request has arrived when this returns (the caller may exit at once). False, with a
// log line, when the host did not take it: it ended meanwhile, or does not answer.
bool openInRunningHost(const std::filesystem::path& pane);
// Starts the host bundle, detached, with the pane's path as its argument.
bool startHostWithPane(const std::filesystem::path& hostBundle, const std::filesystem::path& pane);

} // namespace Platform::PaneHost
