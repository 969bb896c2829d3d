// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ListenerPaneContract.h"

#include "Platform/KeyChord.h"
#include "Platform/Preferences.h"
#include "Platform/PropertyList.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application that receives the transport keys, as stored in the listener's domain:
//   "target application"  "GarageBand" (also when absent), a profile's name, or "Other"
//   "other application"   for "Other": the executable name picked from the running applications
//   "other keys"          for "Other": six key chords ("ctrl+l"), one per function; "" does nothing
namespace TargetApplications {

using ListenerPaneContract::kOtherApplicationKey;
using ListenerPaneContract::kOtherKeysKey;
using ListenerPaneContract::kTargetKey;
inline constexpr const char* kGarageBand = "GarageBand";
inline constexpr const char* kGarageBandBundleID = "com.apple.garageband";
inline constexpr const char* kOther = "Other";

using Keys = std::array<std::optional<Platform::KeyChord>, 6>;

// A target other than GarageBand: the executable names it runs under and its key per function
// (go to start, rewind, play/stop, forward, loop, record); none where it has no key.
struct Target {
    std::string name;
    std::vector<std::string> executables;
    Keys keys;
    std::string caveat; // what a user should know about these keys; empty when nothing
};

// The applications whose default transport keys are known, in the order the pane lists them.
const std::vector<Target>& profiles();
const Target* profileNamed(std::string_view name);

// Whether a process running `executable` is the program installed as `program`: the same name
// ignoring case, or that name followed by a version (a digit, after at most one '-', '_' or '.')
// with no further word after a '-' or '_' ("ardour-8.12.0", "ardour8" and "mscore4portable" are the
// program; "ardourtools", "ardour8-lua" and "vlc-cache-gen" are not).
bool executableIsProgram(std::string_view executable, std::string_view program);

// The string stored under key in the domain; none when the key is absent or holds no string.
std::optional<std::string> storedString(Platform::PreferenceStore& preferences, const std::string& key,
                                        const std::string& domain);
// The stored "target application": GarageBand when none is stored.
std::string chosenTarget(Platform::PreferenceStore& preferences, const std::string& domain);

// Six chords from the stored "other keys": an entry that is not a chord (empty, not a string,
// unparsable) is none.
Keys keysFromStrings(const Platform::PlistValue* stored);

} // namespace TargetApplications
