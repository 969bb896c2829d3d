// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "CapturedProcess.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// The notification service stand-in (notification-server) on this process's session bus, which
// records every notification it is asked to show. Stopped by its pid when this goes.
class NotificationServerStandin {
public:
    struct Shown {
        std::string application;
        std::string summary;
        std::string body;
        bool operator==(const Shown&) const = default;
    };

    // Returns once the service's name is on the bus; throws when it does not get there.
    NotificationServerStandin();
    ~NotificationServerStandin();

    std::vector<Shown> shown() const;
    // Waits until at least count notifications came, at most timeout; what came by then.
    std::vector<Shown> waitForShown(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    std::unique_ptr<CapturedProcess> mProcess;
};

void PrintTo(const NotificationServerStandin::Shown& shown, std::ostream* os);

} // namespace TestSupport
