// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <optional>
#include <string>

class PLXWebStuff;
class QWidget;

// What the owner of a PLXWebStuff may answer. Every method is optional: the defaults here do not
// answer (an empty optional, or false from anUpdateIsAvailable), and the checker then uses its own
// default, as it does when it has no delegate at all.
class PLXWebStuffDelegate {
public:
    // An answer that may itself be none: the delegate answered, but has no text to give.
    using StringAnswer = std::optional<std::optional<std::string>>;

    virtual ~PLXWebStuffDelegate() = default;

    // The preference domain (none: the settings cannot be kept). Asked on either thread.
    virtual StringAnswer bundleIDForPrefs(PLXWebStuff& /*sender*/) { return std::nullopt; }
    // The running version. Asked on either thread.
    virtual StringAnswer versionString() { return std::nullopt; }
    // Whether set-up starts the schedule. Asked once, on the main thread, while the interface loads.
    virtual std::optional<bool> autoUpdateCheckEnabled(PLXWebStuff& /*sender*/) { return std::nullopt; }
    // Whether a due scheduled check may run now. Asked on the schedule's thread.
    virtual std::optional<bool> okToCheckForUpdate(PLXWebStuff& /*sender*/) { return std::nullopt; }
    // A scheduled check found another version: true when the delegate announced it itself.
    // Called on the main thread while the schedule waits.
    virtual bool anUpdateIsAvailable(PLXWebStuff& /*sender*/) { return false; }
    // The window the sheets are attached to.
    virtual std::optional<QWidget*> windowForSheet() { return std::nullopt; }
};
