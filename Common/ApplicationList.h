// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "TargetApplications.h"

#include "Platform/KeyChord.h"
#include "Platform/Preferences.h"
#include "Platform/PropertyList.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The applications that receive the keys, in the user's order, and the buttons beyond the six, as
// stored in the listener's domain under keys an older listener does not read:
//   "target applications"  an array of { "application": "GarageBand", a profile's name or "Other";
//                          for "Other" also "executable": its executable name and "keys": six chords }
//   "extra buttons"        an array of { "name": text, "sysex": the message's bytes,
//                          "keys": { an application's name: a chord } }
// Where "target applications" is absent, the single "target application" is read as a list of one.
// Storing the list also stores its first application under the single-target keys, which is what an
// older listener drives.
namespace ApplicationList {

inline constexpr const char* kApplicationsKey = "target applications";
inline constexpr const char* kExtraButtonsKey = "extra buttons";
inline constexpr const char* kApplicationKey = "application";
inline constexpr const char* kExecutableKey = "executable";
inline constexpr const char* kKeysKey = "keys";
inline constexpr const char* kNameKey = "name";
inline constexpr const char* kSysexKey = "sysex";

struct ListedApplication {
    std::string application;            // "GarageBand", a profile's name or "Other"
    std::string executable;             // for "Other": the executable name
    TargetApplications::Keys otherKeys; // for "Other": the typed keys

    static ListedApplication garageBand() { return {TargetApplications::kGarageBand, {}, {}}; }
    bool isGarageBand() const { return application == TargetApplications::kGarageBand; }
    // What the user sees, and what extra buttons' chords are stored under: the profile's name, or
    // the executable's under "Other".
    std::string name() const;
    // The executables and the six keys a press needs; none for GarageBand, whose keys are its own.
    std::optional<TargetApplications::Target> target() const;

    bool operator==(const ListedApplication&) const = default;
};
using Applications = std::vector<ListedApplication>;

struct ExtraButton {
    std::string name;
    Platform::PlistData sysex;
    std::map<std::string, Platform::KeyChord> keys; // by ListedApplication::name(); absent: nothing

    bool operator==(const ExtraButton&) const = default;
};
using ExtraButtons = std::vector<ExtraButton>;

// GarageBand alone when nothing usable is stored; a damaged or foreign value is logged once per read.
Applications loadApplications(Platform::PreferenceStore& preferences, const std::string& domain);
// None when nothing usable is stored; a damaged or foreign value is logged once per read.
ExtraButtons loadExtraButtons(Platform::PreferenceStore& preferences, const std::string& domain);

// Set in the domain; the caller synchronises it.
void storeApplications(Platform::PreferenceStore& preferences, const std::string& domain,
                       const Applications& applications);
void storeExtraButtons(Platform::PreferenceStore& preferences, const std::string& domain,
                       const ExtraButtons& buttons);

} // namespace ApplicationList
