// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationList.h"

#include "Platform/InstalledApplications.h"
#include "Platform/Workspace.h"

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;

// Above the mappings: names the listed applications that are not installed here (no desktop entry
// starts one, no executable of its name is on PATH, and for GarageBand no bundle in the application
// folders), and offers the known applications not listed whose desktop entries are installed, one
// button each. Hidden while every listed application is installed.
class MissingTargetOffer : public QFrame {
    Q_OBJECT
public:
    using Choose = std::function<void(const std::string& profile)>;

    MissingTargetOffer(Platform::Workspace& workspace, Choose choose, QWidget* parent = nullptr);

    // Looks again at the listed applications and at what is installed.
    void refresh(const ApplicationList::Applications& listed);

private:
    bool isInstalled(const ApplicationList::ListedApplication& application,
                     const std::vector<Platform::DesktopApplication>& installed);
    void offer(const std::vector<std::string>& profiles);

    Platform::Workspace& mWorkspace;
    Choose mChoose;
    QLabel* mMessage;
    QHBoxLayout* mButtons;
};
