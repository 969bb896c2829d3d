// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The keys come from each application's own shipped key bindings (Ardour gtk2_ardour/ardour.keys.in,
// Rosegarden data/rc/rosegardenmainwindow.rc, Audacity src/menus/*Menus.cpp, mpv etc/input.conf, VLC
// src/libvlc-module.c, Hydrogen src/gui/src/MainForm.cpp, LMMS src/gui/editors/SongEditor.cpp,
// Qtractor src/qtractorMainForm.ui, MuseScore src/app/configs/data/shortcuts.xml).
#include "TargetApplications.h"

#include <algorithm>
#include <cctype>

namespace TargetApplications {

namespace {

Target profile(std::string name, std::vector<std::string> executables, std::array<const char*, 6> keys,
               std::string caveat = {})
{
    Target target{std::move(name), std::move(executables), {}, std::move(caveat)};
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i])
            target.keys[i] = Platform::parseKeyChord(keys[i]);
    return target;
}

} // namespace

const std::vector<Target>& profiles()
{
    static const std::vector<Target> all = {
        profile("Ardour", {"ardour"}, {"Home", "shift+Left", "space", "shift+Right", "l", "shift+r"}),
        profile("Rosegarden", {"rosegarden"},
                {"Home", "Prior", "ctrl+Return", "Next", "ctrl+l", "ctrl+space"}),
        profile("Audacity", {"audacity"}, {"Home", "Left", "space", "Right", "l", "r"}),
        // Home was bound in mpv 0.40; Debian 12 ships 0.35.1, which logs "No key binding found".
        profile("mpv", {"mpv"}, {"Home", "Left", "space", "Right", "L", nullptr},
                "mpv before 0.40 binds nothing to Home: there, Go to start does nothing."),
        profile("VLC", {"vlc"}, {nullptr, "shift+Left", "space", "shift+Right", "l", "shift+r"}),
        profile("Hydrogen", {"hydrogen"}, {"BackSpace", "F9", "space", "F10", nullptr, nullptr}),
        profile("LMMS", {"lmms"}, {"Home", "Left", "space", "Right", nullptr, nullptr}),
        profile("Qtractor", {"qtractor"}, {"BackSpace", nullptr, "space", nullptr, "ctrl+shift+l", nullptr}),
        profile("MuseScore", {"mscore"}, {nullptr, nullptr, "space", nullptr, nullptr, nullptr}),
    };
    return all;
}

const Target* profileNamed(std::string_view name)
{
    const auto& all = profiles();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Target& target) { return target.name == name; });
    return it == all.end() ? nullptr : &*it;
}

bool executableIsProgram(std::string_view executable, std::string_view program)
{
    if (program.empty() || executable.size() < program.size())
        return false;
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    if (!std::equal(program.begin(), program.end(), executable.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); }))
        return false;
    std::string_view variant = executable.substr(program.size());
    if (variant.empty())
        return true;
    const auto separator = [](char c) { return c == '-' || c == '_' || c == '.'; };
    if (separator(variant.front()))
        variant.remove_prefix(1);
    // After the version, a further word makes another program: "ardour8-lua", "vlc-cache-gen".
    return !variant.empty() && std::isdigit(static_cast<unsigned char>(variant.front())) &&
           variant.find_first_of("-_") == std::string_view::npos;
}

std::optional<std::string> storedString(Platform::PreferenceStore& preferences, const std::string& key,
                                        const std::string& domain)
{
    const auto value = preferences.CFPreferencesCopyValue(key, domain);
    const auto* text = value ? value->getIf<std::string>() : nullptr;
    return text ? std::optional(*text) : std::nullopt;
}

std::string chosenTarget(Platform::PreferenceStore& preferences, const std::string& domain)
{
    return storedString(preferences, kTargetKey, domain).value_or(kGarageBand);
}

Keys keysFromStrings(const Platform::PlistValue* stored)
{
    Keys keys;
    const auto* strings = stored ? stored->getIf<Platform::PlistArray>() : nullptr;
    for (std::size_t i = 0; strings && i < keys.size() && i < strings->size(); ++i)
        if (const auto* text = (*strings)[i].getIf<std::string>())
            keys[i] = Platform::parseKeyChord(*text);
    return keys;
}

} // namespace TargetApplications
