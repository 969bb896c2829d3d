// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationList.h"

#include "Platform/Workspace.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

// The keys one listed application receives: a known application's keys, read-only ("unmapped" where
// it has none, with what a user should know about them); for GarageBand, a line that it is driven
// with its own keys; for "Other", the application (picked from the running ones or typed) and a
// typed key per function. A finished edit that leaves every key readable hands the application as it
// now stands to `edited`, which answers whether it takes it; a text that is no key, or a name it
// refuses, stays in its field in red.
class ApplicationKeysEditor : public QWidget {
    Q_OBJECT
public:
    using Edited = std::function<bool(const ApplicationList::ListedApplication&)>;

    ApplicationKeysEditor(Platform::Workspace& workspace, Edited edited, QWidget* parent = nullptr);

    void showApplication(const ApplicationList::ListedApplication& application);

private:
    void otherApplicationChosen();
    void keyEdited(std::size_t function);
    void fillRunningApplications();
    // The typed keys; none while one of them is no key.
    std::optional<TargetApplications::Keys> typedKeys() const;

    Platform::Workspace& mWorkspace;
    Edited mEdited;
    ApplicationList::ListedApplication mShown;
    QLabel* mTitle;
    QComboBox* mOtherApplication;
    QLabel* mCaveat;
    std::array<QLineEdit*, 6> mKeys{};
};
