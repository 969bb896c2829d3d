// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Learn: the selected row, of the six or of the extra buttons, takes the next message the running
// listener hears, stored as a typed edit would be; the pane gives up after a bounded wait.
#include "CBPreferencePane.h"

#include "CBDataAdditions.h"
#include "ExtraButtonsEditor.h"
#include "LearnProtocol.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTimer>

using namespace Platform;

namespace {

constexpr std::chrono::milliseconds kLearnCheckInterval{200};

std::optional<int> selectedRow(const QTableView* table)
{
    const auto* selection = table ? table->selectionModel() : nullptr;
    const auto rows = selection ? selection->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? std::nullopt : std::optional(rows.front().row());
}

} // namespace

void CBPreferencePane::initLearn()
{
    mServices.distributedCenter.addObserver(
        this, [this](const Notification& n) { handleLearnReply(n); }, LearnProtocol::kReply, myBundleID());
    syncLearnButton();
}

// A pane that closes while it waits lets the listener match messages again at once.
void CBPreferencePane::deallocLearn()
{
    if (mLearnRow)
        cancelLearn();
    mLearnTimer.reset();
    mLearnRow.reset();
    mServices.distributedCenter.removeObserver(this, LearnProtocol::kReply, myBundleID());
}

void CBPreferencePane::syncLearnButton()
{
    if (!mLearnButton || !mTableView)
        return;
    const bool rowSelected =
        selectedRow(mTableView) || (mExtraButtons && selectedRow(mExtraButtons->table()));
    mLearnButton->setEnabled(mLearnListenerRunning && rowSelected && !mLearnRow);
}

// A second press while one is pending asks again for the row selected now.
void CBPreferencePane::learn(const void*)
{
    if (const auto row = selectedRow(mTableView))
        mLearnRow = LearnRow{mTableView, *row};
    else if (const auto extra = mExtraButtons ? selectedRow(mExtraButtons->table()) : std::nullopt)
        mLearnRow = LearnRow{mExtraButtons->table(), *extra};
    else
        return;
    mLearnAsked = mServices.clock();
    mServices.distributedCenter.postNotificationName(
        LearnProtocol::kRequest, bundleIdentifierOfListener(),
        PlistDictionary{{LearnProtocol::kSecondsKey, std::int64_t{LearnProtocol::kWait.count()}}}, true);
    mLearnStatus->setText(QString::fromUtf8(kLearnWaiting));
    mLearnTimer = std::make_unique<QTimer>();
    QObject::connect(mLearnTimer.get(), &QTimer::timeout, [this] { checkLearnWait(); });
    mLearnTimer->start(kLearnCheckInterval);
    syncLearnButton();
}

void CBPreferencePane::cancelLearn()
{
    mServices.distributedCenter.postNotificationName(LearnProtocol::kCancel, bundleIdentifierOfListener(),
                                                     std::nullopt, true);
}

void CBPreferencePane::checkLearnWait()
{
    if (mServices.clock() - mLearnAsked < LearnProtocol::kWait)
        return;
    cancelLearn(); // the listener's own wait may end a little later
    mLearnTimer.reset();
    mLearnRow.reset();
    mLearnStatus->setText(QString::fromUtf8(kLearnNothingHeard));
    syncLearnButton();
}

void CBPreferencePane::handleLearnReply(const Notification& notification)
{
    if (!mLearnRow)
        return; // the wait is over: the pane no longer asks
    const auto* bytes = valueFor<PlistData>(notification.userInfo, LearnProtocol::kSysexKey);
    if (!bytes)
        return;
    const LearnRow learning = *mLearnRow;
    mLearnTimer.reset();
    mLearnRow.reset();
    const QString heard = QString::fromStdString(CBDataAdditions::sysexStringValue(*bytes)).trimmed();
    if (learning.table == mTableView) {
        const bool stored = assignMessage(learning.row, *bytes);
        reloadTable();
        mTableView->selectRow(learning.row); // the reload dropped the selection; the next Learn starts here
        mLearnStatus->setText(stored ? QObject::tr("Row %1 learned %2").arg(learning.row + 1).arg(heard)
                                     : QString());
    } else {
        const bool stored = mExtraButtons->model().setMessage(learning.row, *bytes);
        mLearnStatus->setText(
            stored ? QObject::tr("Extra button %1 learned %2").arg(learning.row + 1).arg(heard) : QString());
    }
    syncLearnButton();
}
