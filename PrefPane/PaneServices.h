// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/LaunchServices.h"
#include "Platform/Network.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Preferences.h"
#include "Platform/Processes.h"
#include "Platform/Workspace.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The platform services the pane works with, handed to it when it is created.
struct PaneServices {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    Platform::PreferenceStore& preferences; // every domain, "loginwindow" included
    Platform::NotificationCenter& distributedCenter;
    Platform::ProcessList& processes;
    Platform::LaunchServices& launchServices;
    Platform::Workspace& workspace; // opens the about box's links, the product page and the feedback mail
    std::function<void()> beep;     // refused input in the sysex column
    Clock clock;                    // bounds the wait for a restarting listener
    Platform::Network& network;     // the update checker's reads
    // Keeps the services above alive as long as the pane when they were made for it alone.
    std::shared_ptr<void> owner;
};
