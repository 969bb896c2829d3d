// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Learn: the selected row takes the next message the running listener hears, stored as a typed
// edit would be; the pane gives up after a bounded wait.
#include "CBPreferencePane.h"

#include "CBDataAdditions.h"
#include "LearnProtocol.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTimer>

using namespace Platform;

namespace {

constexpr std::chrono::milliseconds kLearnCheckInterval{200};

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
    const bool rowSelected = mTableView->selectionModel() && mTableView->selectionModel()->hasSelection();
    mLearnButton->setEnabled(mLearnListenerRunning && rowSelected && !mLearnRow);
}

// A second press while one is pending asks again for the row selected now.
void CBPreferencePane::learn(const void*)
{
    const auto selected = mTableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    mLearnRow = selected.front().row();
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
    const int row = *mLearnRow;
    mLearnTimer.reset();
    mLearnRow.reset();
    tableViewSetObjectValueForTableColumnRow(
        mTableView, QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())),
        mSysexColumn, row);
    reloadTable();
    mTableView->selectRow(row); // the reload dropped the selection; the next Learn starts from here
    mLearnStatus->setText(
        QObject::tr("Row %1 learned %2")
            .arg(row + 1)
            .arg(QString::fromStdString(CBDataAdditions::sysexStringValue(*bytes)).trimmed()));
    syncLearnButton();
}
