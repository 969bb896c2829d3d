// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationList.h"

#include "Platform/Preferences.h"
#include "Platform/Workspace.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class ApplicationKeysEditor;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

// The applications that receive the keys, in the user's order (the one in use gets them), and beside
// them the selected one's keys. Add offers GarageBand and the known applications not listed yet, and
// "Other…"; Remove keeps at least one named application; Move up and Move down reorder. Every
// finished change is stored in the listener's domain at once, then `changed` runs. An "Other…"
// entry is stored once it names an application; no application is listed twice.
class ApplicationListEditor : public QWidget {
    Q_OBJECT
public:
    using Domain = std::function<std::optional<std::string>()>;

    ApplicationListEditor(Platform::PreferenceStore& preferences, Platform::Workspace& workspace,
                          Domain domain, std::function<void()> changed, QWidget* parent = nullptr);

    const ApplicationList::Applications& applications() const { return mApplications; }
    // A known application offered in place of a missing one: it replaces GarageBand listed alone, as
    // a first choice does; otherwise it joins the list. Nothing happens for one listed already.
    void adopt(const std::string& profile);

signals:
    // The applications, their names or their order changed.
    void applicationsChanged();
    // An "Other…" entry was named anew; follows applicationsChanged.
    void applicationRenamed(const std::string& from, const std::string& to);

private:
    void load();
    void fillAddMenu();
    void add(const ApplicationList::ListedApplication& application);
    void removeSelected();
    void moveSelected(int by);
    bool edited(const ApplicationList::ListedApplication& application);
    bool isListed(const std::string& name, std::optional<int> except = std::nullopt) const;
    std::optional<int> selectedRow() const;
    void showList(int selected);
    void selectionChanged();
    void store();

    Platform::PreferenceStore& mPreferences;
    Domain mDomain;
    std::function<void()> mChanged;
    ApplicationList::Applications mApplications;
    ApplicationList::Applications mStored; // what the listener has: the named ones
    QListWidget* mList;
    QToolButton* mAdd;
    QMenu* mAddMenu;
    QPushButton* mRemove;
    QPushButton* mMoveUp;
    QPushButton* mMoveDown;
    ApplicationKeysEditor* mKeys;
};
