// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/DesktopNotifications.h"

#include <string>
#include <vector>

namespace Doubles {

// Keeps every notification instead of showing it.
class RecordingDesktopNotifications : public Platform::DesktopNotifications {
public:
    struct Shown {
        std::string summary;
        std::string body;
        bool operator==(const Shown&) const = default;
    };

    void notify(const std::string& summary, const std::string& body) override
    {
        mShown.push_back({summary, body});
    }
    const std::vector<Shown>& shown() const { return mShown; }

private:
    std::vector<Shown> mShown;
};

} // namespace Doubles
