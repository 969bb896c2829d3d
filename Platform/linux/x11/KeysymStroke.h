// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyChord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <xkbcommon/xkbcommon.h>

namespace Platform {

// The keys to hold, then the key to press, for a chord on a keymap's layout.
struct KeysymStroke {
    std::vector<xkb_keycode_t> modifierKeys;
    xkb_keycode_t key = 0;
};

// The stroke that types the chord's keysym in the given layout (group): the key at the lowest
// level that carries it, with the chord's modifiers and the level's own (shift for an upper-case
// letter, the level-three shift for AltGr symbols). None, with the reason in `why`, when the
// keysym is unknown, no key carries it, or no key gives a needed modifier.
std::optional<KeysymStroke> keysymStroke(xkb_keymap* keymap, xkb_layout_index_t layout, const KeyChord& chord,
                                         std::string& why);

// Holds the stroke's modifier keys, presses and releases its key, then lets the modifiers go in
// the reverse order: `sendKey` gets each X key code with whether it goes down.
void typeStroke(const KeysymStroke& stroke, const std::function<void(xkb_keycode_t key, bool down)>& sendKey);

} // namespace Platform
