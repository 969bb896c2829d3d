// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/AppleScript.h"
#include "Platform/Application.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Workspace.h"

#include <optional>
#include <string>

// What the relauncher works with: handed over by its main interface.
struct RelauncherServices {
    Platform::Application& application;
    Platform::Workspace& workspace;
    Platform::AppleScriptService& scripts;
    std::string mainBundlePath; // Panecycler.app itself
};

// Panecycler's one object: asks System Preferences to quit, waits for its end, opens the pane
// bundle that encloses Panecycler (which starts System Preferences on it) and terminates.
class CBRelauncherController {
public:
    static constexpr const char* kQuitScriptFormat = "tell application \"%@\" to quit";
    static constexpr const char* kPrefPaneExtension = "prefPane";

    explicit CBRelauncherController(RelauncherServices services);
    // dealloc: leaves the workspace's notification centre.
    ~CBRelauncherController();
    CBRelauncherController(const CBRelauncherController&) = delete;
    CBRelauncherController& operator=(const CBRelauncherController&) = delete;

    void awakeFromNib();
    void restartCueboltPrefsPane(const void* sender);
    bool isSystemPrefsRunning();
    void handleApplicationTerminatedNotification(const Platform::Notification& notification);
    void openCueboltPrefsPane();
    std::optional<std::string> pathToPrefsPane() const;

private:
    std::optional<Platform::PlistDictionary> runningSystemPrefs();
    std::string nameOfRunningSystemPrefs();

    RelauncherServices mServices;
};
