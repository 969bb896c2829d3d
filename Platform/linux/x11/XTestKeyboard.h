// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace Platform {

// The XKB device id of the keyboard that XTest key events come from, whose keymap is what they
// are read with. It need not be the core keyboard's: XWayland gives the compositor's keymap to
// its own keyboard and keeps its start-up keymap on XTest's. The core keyboard without the XInput
// extension; -1 when XKB has not been set up on the connection.
std::int32_t xtestKeyboardDevice(xcb_connection_t* connection);

} // namespace Platform
