// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A key named by its X keysym ("Home", "space", "l", "L") and the modifiers held while it is
// pressed, written "ctrl+shift+l": lower-case modifier names (shift, ctrl, alt, super) joined by
// '+' before the keysym name.
struct KeyChord {
    enum Modifier : unsigned { Shift = 1, Control = 2, Alt = 4, Super = 8 };

    unsigned modifiers = 0;
    std::string keysym;

    bool operator==(const KeyChord&) const = default;
};

// None for an empty text, an unknown modifier or a missing keysym name. The keysym name is not
// checked here: whether a key types it is the keymap's business.
std::optional<KeyChord> parseKeyChord(std::string_view text);
// The chord as parseKeyChord reads it, modifiers in the order shift, ctrl, alt, super.
std::string describeKeyChord(const KeyChord& chord);

} // namespace Platform
