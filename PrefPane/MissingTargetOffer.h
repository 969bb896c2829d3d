// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/InstalledApplications.h"
#include "Platform/Preferences.h"
#include "Platform/Workspace.h"

#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;

// Above the mappings: when the application chosen to receive the keys is not installed here (no
// desktop entry starts it, no executable of its name is on PATH, and for GarageBand no bundle in
// the application folders), says so and offers the known applications whose desktop entries are
// installed, one button each. Hidden while the chosen application is installed.
class MissingTargetOffer : public QFrame {
    Q_OBJECT
public:
    using Domain = std::function<std::optional<std::string>()>;
    using Choose = std::function<void(const std::string& target)>;

    MissingTargetOffer(Platform::PreferenceStore& preferences, Platform::Workspace& workspace, Domain domain,
                       Choose choose, QWidget* parent = nullptr);

    // Looks again at the stored choice and at what is installed.
    void refresh();

private:
    // The chosen application's name as the user knows it, when it is not installed.
    std::optional<std::string> missingChoice(const std::vector<Platform::DesktopApplication>& installed);
    void offer(const std::vector<std::string>& targets);

    Platform::PreferenceStore& mPreferences;
    Platform::Workspace& mWorkspace;
    Domain mDomain;
    Choose mChoose;
    QLabel* mMessage;
    QHBoxLayout* mButtons;
};
