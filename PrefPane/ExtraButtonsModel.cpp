// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ExtraButtonsModel.h"

#include "AssignmentWarning.h"

#include <QColor>

using namespace Platform;
using ApplicationList::ExtraButton;

namespace {

QByteArray byteArray(const PlistData& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

} // namespace

ExtraButtonsModel::ExtraButtonsModel(OtherAssignments others, Refuse refuse, std::function<void()> accepted,
                                     QObject* parent)
    : QAbstractTableModel(parent), mOthers(std::move(others)), mRefuse(std::move(refuse)),
      mAccepted(std::move(accepted))
{
}

void ExtraButtonsModel::setButtons(ApplicationList::ExtraButtons buttons)
{
    beginResetModel();
    mButtons = std::move(buttons);
    mMarkedRow.reset();
    mNoKeys.clear();
    endResetModel();
}

void ExtraButtonsModel::setApplications(std::vector<std::string> names)
{
    if (names == mApplications)
        return;
    beginResetModel();
    mApplications = std::move(names);
    endResetModel();
}

void ExtraButtonsModel::renameApplication(const std::string& from, const std::string& to)
{
    bool moved = false;
    for (ExtraButton& button : mButtons)
        if (auto key = button.keys.extract(from)) {
            button.keys.insert_or_assign(to, key.mapped());
            moved = true;
        }
    if (moved)
        emit edited();
}

QString ExtraButtonsModel::holderName(int row) const
{
    const std::string& name = mButtons[std::size_t(row)].name;
    return name.empty() ? tr("extra button %1").arg(row + 1) : QString::fromStdString(name);
}

std::vector<SysexAssignments::Assigned> ExtraButtonsModel::assignments(std::optional<int> except) const
{
    std::vector<SysexAssignments::Assigned> assigned;
    for (int row = 0; row < int(mButtons.size()); ++row)
        if (row != except)
            assigned.push_back({holderName(row), mButtons[std::size_t(row)].sysex});
    return assigned;
}

void ExtraButtonsModel::addButton()
{
    beginInsertRows({}, int(mButtons.size()), int(mButtons.size()));
    mButtons.emplace_back();
    endInsertRows();
    emit edited();
}

void ExtraButtonsModel::removeButton(int row)
{
    if (row < 0 || row >= int(mButtons.size()))
        return;
    beginRemoveRows({}, row, row);
    mButtons.erase(mButtons.begin() + row);
    // Marks follow rows: the ones below moved up.
    mMarkedRow.reset();
    mNoKeys.clear();
    endRemoveRows();
    emit edited();
}

bool ExtraButtonsModel::setMessage(int row, const PlistData& message)
{
    if (row < 0 || row >= int(mButtons.size()))
        return false;
    auto assigned = mOthers();
    const auto ours = assignments(row);
    assigned.insert(assigned.end(), ours.begin(), ours.end());
    const QModelIndex cell = index(row, kMessage);
    if (const auto holder = SysexAssignments::holderOf(message, assigned)) {
        mMarkedRow = row;
        emit dataChanged(cell, cell);
        mRefuse(message, *holder);
        return false;
    }
    mButtons[std::size_t(row)].sysex = message;
    emit dataChanged(cell, cell);
    mAccepted();
    emit edited();
    return true;
}

void ExtraButtonsModel::clearMark()
{
    if (!mMarkedRow)
        return;
    const QModelIndex cell = index(*mMarkedRow, kMessage);
    mMarkedRow.reset();
    emit dataChanged(cell, cell);
}

bool ExtraButtonsModel::setKey(int row, const std::string& application, const QString& text)
{
    auto& keys = mButtons[std::size_t(row)].keys;
    const QString typed = text.trimmed();
    const auto chord = parseKeyChord(typed.toStdString());
    if (!typed.isEmpty() && !chord) {
        mNoKeys[{row, application}] = typed;
        return false;
    }
    mNoKeys.erase({row, application});
    if (chord)
        keys[application] = *chord;
    else
        keys.erase(application);
    return true;
}

int ExtraButtonsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(mButtons.size());
}

int ExtraButtonsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kFirstApplication + int(mApplications.size());
}

QVariant ExtraButtonsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ExtraButton& button = mButtons[std::size_t(index.row())];
    if (index.column() == kName)
        return role == Qt::DisplayRole || role == Qt::EditRole ? QString::fromStdString(button.name)
                                                               : QVariant();
    if (index.column() == kMessage) {
        if (role == Qt::BackgroundRole && mMarkedRow == index.row())
            return AssignmentWarning::kMarkColor;
        return role == Qt::DisplayRole || role == Qt::EditRole ? byteArray(button.sysex) : QVariant();
    }
    const std::string& application = mApplications[std::size_t(index.column() - kFirstApplication)];
    const auto noKey = mNoKeys.find({index.row(), application});
    if (role == Qt::ForegroundRole && noKey != mNoKeys.end())
        return QColor(Qt::red);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (noKey != mNoKeys.end())
        return noKey->second;
    const auto chord = button.keys.find(application);
    return chord == button.keys.end() ? QString() : QString::fromStdString(describeKeyChord(chord->second));
}

bool ExtraButtonsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    ExtraButton& button = mButtons[std::size_t(index.row())];
    if (index.column() == kMessage) {
        const QByteArray bytes = value.toByteArray();
        return setMessage(index.row(), PlistData(bytes.begin(), bytes.end()));
    }
    const ExtraButton before = button;
    if (index.column() == kName) {
        button.name = value.toString().trimmed().toStdString();
    } else if (!setKey(index.row(), mApplications[std::size_t(index.column() - kFirstApplication)],
                       value.toString())) {
        emit dataChanged(index, index);
        return false;
    }
    emit dataChanged(index, index);
    if (button != before) // an editor closed without a change stores nothing
        emit edited();
    return true;
}

Qt::ItemFlags ExtraButtonsModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QVariant ExtraButtonsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == kName)
        return tr("Name");
    if (section == kMessage)
        return tr("Message");
    if (section - kFirstApplication < int(mApplications.size()))
        return QString::fromStdString(mApplications[std::size_t(section - kFirstApplication)]);
    return {};
}
