// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <optional>
#include <string>

namespace Platform {

class WaylandConnection;

// The keymap (XKB text) the compositor gives a keyboard of its seat: the layout it reads key codes
// through. None when it has no seat with a keyboard or sends no XKB keymap. The seat and keyboard
// it binds for the question are gone when it returns, so no later event finds their listeners.
std::optional<std::string> readSeatKeymap(WaylandConnection& connection);

} // namespace Platform
