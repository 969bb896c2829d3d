// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/LaunchServices.h"

#include <cstdint>
#include <optional>

namespace Platform {

using OSType = std::uint32_t;
inline constexpr OSType gestaltSystemVersion = 0x73797376; // 'sysv'
inline constexpr OSStatus gestaltUndefSelectorErr = -5551;

// The system version this platform layer reports, one decimal digit per hexadecimal digit
// (10.4.0 is 0x1040): every text-view feature the system asks about is there.
inline constexpr std::int32_t kPlatformSystemVersion = 0x1040;

// Answers the selector 'sysv' with the system version; any other selector is undefined.
OSStatus Gestalt(OSType selector, std::int32_t* response);

// For tests: the version Gestalt reports from now on, or none to make the query fail.
void setGestaltSystemVersion(std::optional<std::int32_t> version);

} // namespace Platform
