// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "PLXWebStuff.h"
#include "PLXWebStuffPanels.h"

#include <QDialog>
#include <QWidget>
#include <memory>

class CBPreferencePane;

// The top-level objects of the pane's interface file, owned by the pane. The table model and the
// sysex column's delegate are children of the view.
struct MainInterface {
    std::unique_ptr<QWidget> mainView;
    std::unique_ptr<QDialog> willRestartPanel;
    PLXWebStuffPanels webStuffPanels;
    std::unique_ptr<PLXWebStuff> webStuff; // its delegate is the owner; the owner holds no reference to it
};

// Loads CBPreferencePane.ui, creates the table model (the owner is its data source) and the sysex
// column's delegate, adds to the Mappings tab the missing-application offer, the list of applications
// that receive the keys, the extra buttons and the line that refuses a message assigned twice, builds
// the restart sheet, adds the Updates tab (UpdatesTab.ui) with the update checker behind it,
// connects the owner's outlets and actions, and wakes the update checker.
std::unique_ptr<MainInterface> loadMainInterface(CBPreferencePane& owner);
