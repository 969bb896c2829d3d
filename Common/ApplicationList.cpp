// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ApplicationList.h"

#include "Platform/Log.h"

#include <algorithm>
#include <set>

using namespace Platform;
using namespace TargetApplications;

namespace ApplicationList {

namespace {

// Why a stored value cannot be used, for the log line.
struct Damaged {
    std::string why;
};

PlistArray stringsOf(const Keys& keys)
{
    PlistArray strings;
    for (const auto& chord : keys)
        strings.emplace_back(chord ? describeKeyChord(*chord) : std::string());
    return strings;
}

const PlistDictionary& entryAt(const PlistArray& entries, std::size_t index)
{
    const auto* entry = entries[index].getIf<PlistDictionary>();
    if (!entry)
        throw Damaged{"entry " + std::to_string(index + 1) + " is not a dictionary"};
    return *entry;
}

ListedApplication applicationFrom(const PlistDictionary& entry, std::size_t index)
{
    const std::string position = "entry " + std::to_string(index + 1);
    const auto application = stringFor(entry, kApplicationKey);
    if (!application)
        throw Damaged{position + " names no application"};
    ListedApplication listed{*application, {}, {}};
    if (*application == kOther) {
        listed.executable = stringFor(entry, kExecutableKey).value_or("");
        if (listed.executable.empty())
            throw Damaged{position + " is \"Other\" without an executable"};
        listed.otherKeys = keysFromStrings(valueFor<PlistValue>(entry, kKeysKey));
    } else if (*application != kGarageBand && !profileNamed(*application)) {
        throw Damaged{position + " names \"" + *application + "\", which Cuebolt does not know"};
    }
    return listed;
}

Applications applicationsFrom(const PlistValue& stored)
{
    const auto* entries = stored.getIf<PlistArray>();
    if (!entries || entries->empty())
        throw Damaged{entries ? "it is empty" : "it is not a list"};
    Applications applications;
    std::set<std::string> names;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        applications.push_back(applicationFrom(entryAt(*entries, i), i));
        if (!names.insert(applications.back().name()).second)
            throw Damaged{applications.back().name() + " is listed twice"};
    }
    return applications;
}

// The single target of earlier versions, as a list of one.
Applications singleTarget(PreferenceStore& preferences, const std::string& domain)
{
    const std::string chosen = chosenTarget(preferences, domain);
    if (chosen == kOther) {
        const auto executable = storedString(preferences, kOtherApplicationKey, domain).value_or("");
        const auto keys = preferences.CFPreferencesCopyValue(kOtherKeysKey, domain);
        if (!executable.empty())
            return {{kOther, executable, keysFromStrings(keys ? &*keys : nullptr)}};
    } else if (chosen == kGarageBand || profileNamed(chosen)) {
        return {{chosen, {}, {}}};
    }
    NSLog("the stored target application \"" + chosen +
          (chosen == kOther ? "\" names no application" : "\" is not one Cuebolt knows") +
          "; the keys go to GarageBand");
    return {ListedApplication::garageBand()};
}

ExtraButton buttonFrom(const PlistDictionary& entry, std::size_t index)
{
    const std::string position = "entry " + std::to_string(index + 1);
    ExtraButton button;
    button.name = stringFor(entry, kNameKey).value_or("");
    const auto* sysex = valueFor<PlistData>(entry, kSysexKey);
    if (!sysex || sysex->empty())
        throw Damaged{position + " has no message"};
    button.sysex = *sysex;
    if (button.sysex.back() != 0xF7)
        button.sysex.push_back(0xF7); // as for the six: a missing end byte is added in memory only
    const auto* keys = valueFor<PlistValue>(entry, kKeysKey);
    const auto* chords = keys ? keys->getIf<PlistDictionary>() : nullptr;
    if (keys && !chords)
        throw Damaged{position + "'s keys are not a dictionary"};
    for (const auto& [application, value] : chords ? *chords : PlistDictionary{}) {
        const auto* text = value.getIf<std::string>();
        const auto chord = text ? parseKeyChord(*text) : std::nullopt;
        if (!chord)
            throw Damaged{position + "'s key for " + application + " is not a key"};
        button.keys.emplace(application, *chord);
    }
    return button;
}

} // namespace

std::string ListedApplication::name() const
{
    return application == kOther ? executable : application;
}

std::optional<Target> ListedApplication::target() const
{
    if (application == kOther)
        return Target{executable, {executable}, otherKeys, {}};
    if (const Target* profile = profileNamed(application))
        return *profile;
    return std::nullopt;
}

Applications loadApplications(PreferenceStore& preferences, const std::string& domain)
{
    const auto stored = preferences.CFPreferencesCopyValue(kApplicationsKey, domain);
    if (!stored)
        return singleTarget(preferences, domain);
    try {
        return applicationsFrom(*stored);
    } catch (const Damaged& damaged) {
        NSLog(std::string("the stored \"") + kApplicationsKey + "\" cannot be used (" + damaged.why +
              "); the keys go to GarageBand alone");
        return {ListedApplication::garageBand()};
    }
}

ExtraButtons loadExtraButtons(PreferenceStore& preferences, const std::string& domain)
{
    const auto stored = preferences.CFPreferencesCopyValue(kExtraButtonsKey, domain);
    if (!stored)
        return {};
    try {
        const auto* entries = stored->getIf<PlistArray>();
        if (!entries)
            throw Damaged{"it is not a list"};
        ExtraButtons buttons;
        for (std::size_t i = 0; i < entries->size(); ++i)
            buttons.push_back(buttonFrom(entryAt(*entries, i), i));
        return buttons;
    } catch (const Damaged& damaged) {
        NSLog(std::string("the stored \"") + kExtraButtonsKey + "\" cannot be used (" + damaged.why +
              "); no button beyond the six does anything");
        return {};
    }
}

void storeApplications(PreferenceStore& preferences, const std::string& domain,
                       const Applications& applications)
{
    PlistArray entries;
    for (const auto& listed : applications) {
        PlistDictionary entry{{kApplicationKey, listed.application}};
        if (listed.application == kOther) {
            entry.emplace(kExecutableKey, listed.executable);
            entry.emplace(kKeysKey, stringsOf(listed.otherKeys));
        }
        entries.emplace_back(std::move(entry));
    }
    preferences.CFPreferencesSetValue(kApplicationsKey, PlistValue(std::move(entries)), domain);
    const ListedApplication& first =
        applications.empty() ? ListedApplication::garageBand() : applications.front();
    preferences.CFPreferencesSetValue(kTargetKey, PlistValue(first.application), domain);
    if (first.application == kOther) {
        preferences.CFPreferencesSetValue(kOtherApplicationKey, PlistValue(first.executable), domain);
        preferences.CFPreferencesSetValue(kOtherKeysKey, PlistValue(stringsOf(first.otherKeys)), domain);
    }
}

void storeExtraButtons(PreferenceStore& preferences, const std::string& domain, const ExtraButtons& buttons)
{
    PlistArray entries;
    for (const auto& button : buttons) {
        PlistDictionary keys;
        for (const auto& [application, chord] : button.keys)
            keys.emplace(application, describeKeyChord(chord));
        entries.emplace_back(
            PlistDictionary{{kNameKey, button.name}, {kSysexKey, button.sysex}, {kKeysKey, std::move(keys)}});
    }
    preferences.CFPreferencesSetValue(kExtraButtonsKey, PlistValue(std::move(entries)), domain);
}

} // namespace ApplicationList
