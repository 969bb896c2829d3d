// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationList.h"
#include "CBSysexFormatter.h"
#include "ExtraButtonsModel.h"

#include "Platform/Preferences.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class AssignmentWarning;
class QPushButton;
class QTableView;

// The buttons beyond the six: their table, "+" to add a row and "−" to remove the selected one.
// Every change is stored in the listener's domain at once, then `changed` runs. A row without a
// message is not stored yet, and a key is stored only for an application in the list.
class ExtraButtonsEditor : public QWidget {
    Q_OBJECT
public:
    using Domain = std::function<std::optional<std::string>()>;

    ExtraButtonsEditor(Platform::PreferenceStore& preferences, Domain domain,
                       std::unique_ptr<CBSysexFormatter> formatter, ExtraButtonsModel::OtherAssignments six,
                       AssignmentWarning& warning, std::function<void()> changed, QWidget* parent = nullptr);

    QTableView* table() const { return mTable; }
    ExtraButtonsModel& model() const { return *mModel; }
    // One column per application, headed by its name.
    void setApplications(const ApplicationList::Applications& applications);

private:
    void store();
    void syncRemoveButton();

    Platform::PreferenceStore& mPreferences;
    Domain mDomain;
    std::function<void()> mChanged;
    QTableView* mTable;
    ExtraButtonsModel* mModel;
    ApplicationList::ExtraButtons mStored; // what the listener has
    QPushButton* mAdd;
    QPushButton* mRemove;
};
