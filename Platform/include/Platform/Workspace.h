// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

inline constexpr const char* NSWorkspaceWillLaunchApplicationNotification =
    "NSWorkspaceWillLaunchApplicationNotification";
inline constexpr const char* NSWorkspaceDidTerminateApplicationNotification =
    "NSWorkspaceDidTerminateApplicationNotification";
inline constexpr const char* NSApplicationName = "NSApplicationName";
inline constexpr const char* NSApplicationBundleIdentifier = "NSApplicationBundleIdentifier";
inline constexpr const char* NSApplicationProcessIdentifier = "NSApplicationProcessIdentifier";

class Workspace {
public:
    virtual ~Workspace() = default;

    // One dictionary per running application: "NSApplicationName", "NSApplicationProcessIdentifier"
    // and, for a bundle application, "NSApplicationBundleIdentifier".
    virtual std::vector<PlistDictionary> launchedApplications() = 0;
    // Launches the named application, or brings it to the front when it runs. True when it runs and
    // holds the keyboard focus on return; false when it could not be brought forward in time, or
    // had to be started now (it takes the focus later, by itself). Safe from any thread.
    virtual bool launchApplication(const std::string& appName) = 0;
    // Brings a running application to the front: the main window among its processes' windows (an
    // application may run as several processes). Reads no process list and launches nothing, so it
    // suits the MIDI receive thread. True when it holds the keyboard focus on return.
    virtual bool activateApplication(const std::vector<pid_t>& processIdentifiers) = 0;
    // False where the desktop offers no way to bring a window forward: then launchApplication never
    // succeeds. Safe from any thread.
    virtual bool canBringWindowsForward() const { return true; }
    // A pane bundle goes to the pane host; on return the host has the request, so the caller may
    // exit at once.
    virtual bool openFile(const std::string& path) = 0;
    virtual bool openURL(const std::string& url) = 0;
    virtual std::optional<std::string>
    absolutePathForAppBundleWithIdentifier(const std::string& bundleIdentifier) = 0;
    // Carries the will-launch and did-terminate notifications; handlers run on the main thread.
    virtual NotificationCenter& notificationCenter() = 0;
};

} // namespace Platform
