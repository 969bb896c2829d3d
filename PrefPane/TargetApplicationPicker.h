// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Preferences.h"
#include "Platform/Workspace.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

// Chooses the application that receives the keys: GarageBand, a known application (its keys shown,
// "unmapped" where it has none), or "Other…" (a running application by executable name, and a key
// per function). Every finished change is stored in the listener's domain at once, then `changed`
// runs.
class TargetApplicationPicker : public QWidget {
    Q_OBJECT
public:
    using Domain = std::function<std::optional<std::string>()>;

    TargetApplicationPicker(Platform::PreferenceStore& preferences, Platform::Workspace& workspace,
                            Domain domain, std::function<void()> changed, QWidget* parent = nullptr);

    // Shows what is stored.
    void load();
    // Chooses a target by its stored name, as the popup does.
    void choose(const std::string& target);

private:
    void targetChosen();
    void otherApplicationChosen();
    void keyEdited(std::size_t function);
    void showKeys();
    void fillRunningApplications();
    void store(const char* key, const Platform::PlistValue& value);

    Platform::PreferenceStore& mPreferences;
    Platform::Workspace& mWorkspace;
    Domain mDomain;
    std::function<void()> mChanged;
    QComboBox* mTargetPopup;
    QComboBox* mOtherApplication;
    QLabel* mOtherLabel;
    QLabel* mCaveat;
    std::array<QLineEdit*, 6> mKeys{};
    bool mLoading = false;
};
