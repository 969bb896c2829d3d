// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/KeyChord.h"

#include <array>
#include <utility>

namespace Platform {

namespace {

constexpr std::array<std::pair<std::string_view, KeyChord::Modifier>, 4> kModifierNames = {{
    {"shift", KeyChord::Shift},
    {"ctrl", KeyChord::Control},
    {"alt", KeyChord::Alt},
    {"super", KeyChord::Super},
}};

std::optional<KeyChord::Modifier> modifierNamed(std::string_view name)
{
    for (const auto& [modifierName, modifier] : kModifierNames)
        if (modifierName == name)
            return modifier;
    return std::nullopt;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<KeyChord> parseKeyChord(std::string_view text)
{
    text = trimmed(text);
    KeyChord chord;
    // The last part is the keysym, so "ctrl+plus" names the key and "+" alone is not a chord.
    for (std::size_t plus; (plus = text.find('+')) != std::string_view::npos;) {
        const auto modifier = modifierNamed(trimmed(text.substr(0, plus)));
        if (!modifier)
            return std::nullopt;
        chord.modifiers |= *modifier;
        text.remove_prefix(plus + 1);
    }
    text = trimmed(text);
    if (text.empty() || text.find(' ') != std::string_view::npos)
        return std::nullopt;
    chord.keysym = std::string(text);
    return chord;
}

std::string describeKeyChord(const KeyChord& chord)
{
    std::string text;
    for (const auto& [name, modifier] : kModifierNames)
        if (chord.modifiers & modifier)
            text.append(name).append("+");
    return text + chord.keysym;
}

} // namespace Platform
