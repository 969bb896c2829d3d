// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/DesktopNotifications.h"

namespace Platform {

// org.freedesktop.Notifications.Notify on the session bus, the desktop notification service every
// desktop runs. The call is not waited for; its answer, or the error where no service answers, is
// dropped.
class DBusDesktopNotifications final : public DesktopNotifications {
public:
    explicit DBusDesktopNotifications(std::string applicationName)
        : mApplicationName(std::move(applicationName))
    {
    }
    void notify(const std::string& summary, const std::string& body) override;

private:
    std::string mApplicationName;
};

} // namespace Platform
