// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "CapturedProcess.h"

#include <cstddef>
#include <optional>
#include <string>

namespace TestSupport {

struct WevKeyPress {
    std::size_t next; // the line after it
    bool shiftHeld;   // as the last modifiers event before it said
};

// The first press of keysym that wev (a native Wayland window that prints its input) reported from
// line `from` on, waiting a few seconds for it.
std::optional<WevKeyPress> wevTyped(const CapturedProcess& wev, const std::string& keysym, std::size_t from);

} // namespace TestSupport
