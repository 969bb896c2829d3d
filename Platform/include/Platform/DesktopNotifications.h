// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <string>

namespace Platform {

// The short messages a desktop shows in a corner of the screen, for what a user must learn about
// while looking elsewhere.
class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;
    // Shows a notification; returns without waiting for the desktop. Where no notification service
    // answers, nothing is shown. Main thread only.
    virtual void notify(const std::string& summary, const std::string& body) = 0;
};

} // namespace Platform
