// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "KeysymStroke.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <bit>
#include <initializer_list>

namespace Platform {

namespace {

struct Found {
    xkb_keycode_t key = 0;
    xkb_level_index_t level = 0;
    xkb_mod_mask_t mods = 0;
};

// The real modifiers a keymap read from an X server has, in bit order, and the keys that set them.
struct RealModifier {
    const char* name;
    std::initializer_list<xkb_keysym_t> keysyms;
};
const std::array<RealModifier, 8> kRealModifiers = {{
    {XKB_MOD_NAME_SHIFT, {XKB_KEY_Shift_L, XKB_KEY_Shift_R}},
    {XKB_MOD_NAME_CAPS, {}},
    {XKB_MOD_NAME_CTRL, {XKB_KEY_Control_L, XKB_KEY_Control_R}},
    {"Mod1", {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L}},
    {"Mod2", {}},
    {"Mod3", {}},
    {"Mod4", {XKB_KEY_Super_L, XKB_KEY_Super_R}},
    {"Mod5", {XKB_KEY_ISO_Level3_Shift, XKB_KEY_Mode_switch}},
}};

xkb_mod_mask_t maskOf(xkb_keymap* keymap, const char* name)
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

xkb_mod_mask_t chordMask(xkb_keymap* keymap, unsigned modifiers)
{
    xkb_mod_mask_t mask = 0;
    if (modifiers & KeyChord::Shift)
        mask |= maskOf(keymap, XKB_MOD_NAME_SHIFT);
    if (modifiers & KeyChord::Control)
        mask |= maskOf(keymap, XKB_MOD_NAME_CTRL);
    if (modifiers & KeyChord::Alt)
        mask |= maskOf(keymap, "Mod1");
    if (modifiers & KeyChord::Super)
        mask |= maskOf(keymap, "Mod4");
    return mask;
}

// The fewest modifiers that select the level, never caps lock (which the user may have on).
std::optional<xkb_mod_mask_t> levelMask(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout,
                                        xkb_level_index_t level)
{
    if (level == 0)
        return 0;
    std::array<xkb_mod_mask_t, 16> masks{};
    const std::size_t count =
        xkb_keymap_key_get_mods_for_level(keymap, key, layout, level, masks.data(), masks.size());
    const xkb_mod_mask_t caps = maskOf(keymap, XKB_MOD_NAME_CAPS);
    std::optional<xkb_mod_mask_t> best;
    for (std::size_t i = 0; i < count; ++i)
        if (!(masks[i] & caps) && (!best || std::popcount(masks[i]) < std::popcount(*best)))
            best = masks[i];
    return best;
}

std::optional<Found> lowestLevelKey(xkb_keymap* keymap, xkb_layout_index_t layout, xkb_keysym_t keysym)
{
    std::optional<Found> found;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= last; ++key) {
        if (layout >= xkb_keymap_num_layouts_for_key(keymap, key))
            continue;
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, layout);
        for (xkb_level_index_t level = 0; level < levels && (!found || level < found->level); ++level) {
            const xkb_keysym_t* syms = nullptr;
            if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms) != 1 || syms[0] != keysym)
                continue;
            if (const auto mods = levelMask(keymap, key, layout, level))
                found = Found{key, level, *mods};
        }
        if (found && found->level == 0)
            break;
    }
    return found;
}

} // namespace

std::optional<KeysymStroke> keysymStroke(xkb_keymap* keymap, xkb_layout_index_t layout, const KeyChord& chord,
                                         std::string& why)
{
    const xkb_keysym_t keysym = xkb_keysym_from_name(chord.keysym.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (keysym == XKB_KEY_NoSymbol) {
        why = "\"" + chord.keysym + "\" is not the name of an X keysym";
        return std::nullopt;
    }
    const auto found = lowestLevelKey(keymap, layout, keysym);
    if (!found) {
        why = "no key of the current keyboard layout types " + chord.keysym;
        return std::nullopt;
    }
    KeysymStroke stroke;
    stroke.key = found->key;
    const xkb_mod_mask_t needed = found->mods | chordMask(keymap, chord.modifiers);
    for (const RealModifier& modifier : kRealModifiers) {
        if (!(needed & maskOf(keymap, modifier.name)))
            continue;
        std::optional<Found> modifierKey;
        for (xkb_keysym_t candidate : modifier.keysyms)
            if ((modifierKey = lowestLevelKey(keymap, layout, candidate)) && modifierKey->level == 0)
                break;
        if (!modifierKey || modifierKey->level != 0) {
            why = std::string("no key of the current keyboard layout gives the modifier ") + modifier.name +
                  " that " + describeKeyChord(chord) + " needs";
            return std::nullopt;
        }
        stroke.modifierKeys.push_back(modifierKey->key);
    }
    return stroke;
}

void typeStroke(const KeysymStroke& stroke, const std::function<void(xkb_keycode_t key, bool down)>& sendKey)
{
    for (const xkb_keycode_t key : stroke.modifierKeys)
        sendKey(key, true);
    sendKey(stroke.key, true);
    sendKey(stroke.key, false);
    for (auto key = stroke.modifierKeys.rbegin(); key != stroke.modifierKeys.rend(); ++key)
        sendKey(*key, false);
}

} // namespace Platform
