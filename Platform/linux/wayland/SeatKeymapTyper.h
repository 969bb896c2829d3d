// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyChord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace Platform {

class WaylandConnection;

// Types key chords as the keys that give them on the keymap the compositor gives its seat's
// keyboards, for a compositor that reads the key codes we send through that keymap.
class SeatKeymapTyper {
public:
    // sendKey(evdev key code, whether it goes down)
    using SendKey = std::function<void(std::uint32_t key, bool down)>;

    // On the seat's keymap; on xkbcommon's default (XKB_DEFAULT_LAYOUT...) when the compositor
    // tells none or its keymap does not compile. None, logged, when neither compiles.
    static std::unique_ptr<SeatKeymapTyper> readSeat(WaylandConnection& connection);
    ~SeatKeymapTyper();
    SeatKeymapTyper(const SeatKeymapTyper&) = delete;
    SeatKeymapTyper& operator=(const SeatKeymapTyper&) = delete;

    xkb_keymap* keymap() const { return mKeymap; }
    // Holds the chord's modifier keys, presses and releases its key, lets the modifiers go; false,
    // logged, when no keys of that layout type it.
    bool type(const KeyChord& chord, xkb_layout_index_t layout, const SendKey& sendKey) const;

private:
    explicit SeatKeymapTyper(xkb_keymap* keymap) : mKeymap(keymap) {}

    xkb_keymap* mKeymap;
};

} // namespace Platform
