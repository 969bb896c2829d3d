// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationList.h"
#include "SysexAssignments.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The buttons beyond the six as a table: Name, Message (the bytes, for the sysex column's delegate)
// and one key column per listed application, headed by its name; an empty key sends nothing to that
// application. A message another button holds is refused and its cell marked; a text that is no key
// stays in its cell in red. Each edit that changes a button emits `edited`.
class ExtraButtonsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kName, kMessage, kFirstApplication };
    // The messages held outside this table, and what shows a refusal.
    using OtherAssignments = std::function<std::vector<SysexAssignments::Assigned>()>;
    using Refuse = std::function<void(const Platform::PlistData& message, const QString& holder)>;

    ExtraButtonsModel(OtherAssignments others, Refuse refuse, std::function<void()> accepted,
                      QObject* parent = nullptr);

    void setButtons(ApplicationList::ExtraButtons buttons);
    const ApplicationList::ExtraButtons& buttons() const { return mButtons; }
    void setApplications(std::vector<std::string> names);
    // The keys stored for an application go with it to its new name.
    void renameApplication(const std::string& from, const std::string& to);
    const std::vector<std::string>& applications() const { return mApplications; }
    // This table's messages, but for the row given.
    std::vector<SysexAssignments::Assigned> assignments(std::optional<int> except = std::nullopt) const;

    void addButton();
    void removeButton(int row);
    // Stores message in row unless another button holds it; answers whether it did.
    bool setMessage(int row, const Platform::PlistData& message);
    void clearMark();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void edited();

private:
    QString holderName(int row) const;
    bool setKey(int row, const std::string& application, const QString& text);

    OtherAssignments mOthers;
    Refuse mRefuse;
    std::function<void()> mAccepted;
    ApplicationList::ExtraButtons mButtons;
    std::vector<std::string> mApplications;
    std::optional<int> mMarkedRow;                          // its message was refused
    std::map<std::pair<int, std::string>, QString> mNoKeys; // typed texts that are no key
};
