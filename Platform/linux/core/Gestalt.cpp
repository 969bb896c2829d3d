// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Gestalt.h"

#include <atomic>

namespace Platform {

namespace {

constexpr std::int64_t kNoVersion = -1;
std::atomic<std::int64_t> gReportedVersion{kPlatformSystemVersion};

} // namespace

OSStatus Gestalt(OSType selector, std::int32_t* response)
{
    const std::int64_t version = gReportedVersion.load();
    if (selector != gestaltSystemVersion || version == kNoVersion)
        return gestaltUndefSelectorErr;
    if (response)
        *response = static_cast<std::int32_t>(version);
    return noErr;
}

void setGestaltSystemVersion(std::optional<std::int32_t> version)
{
    gReportedVersion.store(version ? *version : kNoVersion);
}

} // namespace Platform
