// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "SeatKeymapTyper.h"

#include "KeysymStroke.h"
#include "Platform/Log.h"
#include "SeatKeymap.h"

#include <string>

namespace Platform {

std::unique_ptr<SeatKeymapTyper> SeatKeymapTyper::readSeat(WaylandConnection& connection)
{
    const auto text = readSeatKeymap(connection);
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) {
        NSLog("cannot start xkbcommon; keys to native Wayland windows will not be posted");
        return nullptr;
    }
    xkb_keymap* keymap = nullptr;
    if (text) {
        keymap = xkb_keymap_new_from_string(context, text->c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap)
            NSLog("cannot compile the Wayland seat's keyboard map; keys to native Wayland windows are looked "
                  "up on xkbcommon's default layout");
    }
    if (!keymap)
        keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context); // the keymap holds its own reference
    if (!keymap) {
        NSLog("cannot compile a keyboard map; keys to native Wayland windows will not be posted");
        return nullptr;
    }
    return std::unique_ptr<SeatKeymapTyper>(new SeatKeymapTyper(keymap));
}

SeatKeymapTyper::~SeatKeymapTyper()
{
    xkb_keymap_unref(mKeymap);
}

bool SeatKeymapTyper::type(const KeyChord& chord, xkb_layout_index_t layout, const SendKey& sendKey) const
{
    std::string why;
    const auto stroke = keysymStroke(mKeymap, layout, chord, why);
    if (!stroke) {
        NSLog("cannot post " + describeKeyChord(chord) + ": " + why);
        return false;
    }
    // Wayland sends evdev key codes, which are 8 below the X key codes of an XKB keymap.
    typeStroke(*stroke, [&](xkb_keycode_t key, bool down) { sendKey(key - 8, down); });
    return true;
}

} // namespace Platform
