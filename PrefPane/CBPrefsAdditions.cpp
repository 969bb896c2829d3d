// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The pane's storage of the mappings and the listener's other settings, in the listener's
// preference domain; every write tells the listener to reload.
#include "CBPreferencePane.h"
#include "ListenerPaneContract.h"

#include "Platform/Log.h"

#include <QAbstractButton>

using namespace Platform;
using namespace ListenerPaneContract;

std::optional<PlistValue> CBPreferencePane::prefsGetMappingsArray()
{
    const auto domain = bundleIdentifierOfListener();
    if (!domain) {
        NSLog("the listener application is missing from " + bundle()->bundlePath() +
              "; the stored mappings cannot be read");
        return std::nullopt;
    }
    return mServices.preferences.CFPreferencesCopyValue(kMappingsKey, *domain);
}

void CBPreferencePane::prefsSetMappingsArray(const PlistArray& mappings)
{
    const auto domain = bundleIdentifierOfListener();
    if (!domain) {
        NSLog("the listener application is missing from " + bundle()->bundlePath() +
              "; the mappings cannot be stored");
        return;
    }
    mServices.preferences.CFPreferencesSetValue(kMappingsKey, PlistValue(mappings), *domain);
    mServices.preferences.CFPreferencesSynchronize(*domain);
    broadcastPrefsChange();
}

void CBPreferencePane::broadcastPrefsChange()
{
    mServices.distributedCenter.postNotificationName(kPrefsChanged, bundleIdentifierOfListener(),
                                                     std::nullopt, true);
}

bool CBPreferencePane::prefsNotifyDroppedPresses()
{
    const auto domain = bundleIdentifierOfListener();
    const auto stored = domain
                            ? mServices.preferences.CFPreferencesCopyValue(kNotifyDroppedPressesKey, *domain)
                            : std::nullopt;
    const bool* notify = stored ? stored->getIf<bool>() : nullptr;
    return !notify || *notify; // the listener too counts anything but a stored "no" as yes
}

void CBPreferencePane::toggleDroppedPressNotifications(const QAbstractButton* sender)
{
    const auto domain = bundleIdentifierOfListener();
    if (!domain) {
        NSLog("the listener application is missing from " + bundle()->bundlePath() +
              "; the notification setting cannot be stored");
        return;
    }
    mServices.preferences.CFPreferencesSetValue(kNotifyDroppedPressesKey, PlistValue(sender->isChecked()),
                                                *domain);
    mServices.preferences.CFPreferencesSynchronize(*domain);
    broadcastPrefsChange();
}
