// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ExtraButtonsEditor.h"

#include "AssignmentWarning.h"
#include "SysexColumnDelegate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace ApplicationList;

ExtraButtonsEditor::ExtraButtonsEditor(Platform::PreferenceStore& preferences, Domain domain,
                                       std::unique_ptr<CBSysexFormatter> formatter,
                                       ExtraButtonsModel::OtherAssignments six, AssignmentWarning& warning,
                                       std::function<void()> changed, QWidget* parent)
    : QWidget(parent), mPreferences(preferences), mDomain(std::move(domain)), mChanged(std::move(changed)),
      mTable(new QTableView(this)), mAdd(new QPushButton(QStringLiteral("+"), this)),
      mRemove(new QPushButton(QStringLiteral("\u2212"), this))
{
    mModel = new ExtraButtonsModel(
        std::move(six),
        [&warning](const Platform::PlistData& message, const QString& holder) {
            warning.refuse(message, holder);
        },
        [&warning] { warning.clear(); }, mTable);
    connect(&warning, &AssignmentWarning::cleared, mModel, &ExtraButtonsModel::clearMark);
    mTable->setObjectName("mExtraButtonsTable");
    mTable->setModel(mModel);
    mTable->setItemDelegateForColumn(ExtraButtonsModel::kMessage,
                                     new SysexColumnDelegate(std::move(formatter), mTable));
    mTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->verticalHeader()->hide();
    mTable->horizontalHeader()->setStretchLastSection(true);
    // As tall as its rows when the window opens, and never less than two of them.
    mTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    mTable->setMinimumHeight(mTable->horizontalHeader()->sizeHint().height() +
                             2 * mTable->verticalHeader()->defaultSectionSize() + 2 * mTable->frameWidth());
    mTable->setToolTip(tr("Name the button, type or learn its message, and type a key for each application; "
                          "an empty key sends nothing to that application"));
    mAdd->setObjectName("mAddExtraButton");
    mAdd->setToolTip(tr("Add a button"));
    mRemove->setObjectName("mRemoveExtraButton");
    mRemove->setToolTip(tr("Remove the selected button"));
    for (QPushButton* button : {mAdd, mRemove})
        button->setFixedWidth(button->sizeHint().height() + 8);

    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(tr("More buttons (each key goes to the application of its column):"), this));
    title->addStretch();
    title->addWidget(mAdd);
    title->addWidget(mRemove);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(title);
    layout->addWidget(mTable);

    connect(mAdd, &QPushButton::clicked, this, [this] {
        mModel->addButton();
        const QModelIndex name = mModel->index(mModel->rowCount() - 1, ExtraButtonsModel::kName);
        mTable->setCurrentIndex(name);
        mTable->edit(name);
    });
    connect(mRemove, &QPushButton::clicked, this, [this] {
        if (const auto rows = mTable->selectionModel()->selectedRows(); !rows.isEmpty())
            mModel->removeButton(rows.front().row());
    });
    connect(mModel, &ExtraButtonsModel::edited, this, [this] { store(); });
    connect(mTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { syncRemoveButton(); });
    connect(mModel, &QAbstractItemModel::modelReset, this, [this] { syncRemoveButton(); });

    const auto stored = mDomain();
    mStored = stored ? loadExtraButtons(mPreferences, *stored) : ExtraButtons{};
    mModel->setButtons(mStored);
}

void ExtraButtonsEditor::setApplications(const Applications& applications)
{
    std::vector<std::string> names;
    for (const ListedApplication& application : applications)
        if (!application.name().empty())
            names.push_back(application.name());
    mModel->setApplications(std::move(names));
    mTable->horizontalHeader()->resizeSection(ExtraButtonsModel::kName, 110);
    mTable->horizontalHeader()->resizeSection(ExtraButtonsModel::kMessage, 150);
}

void ExtraButtonsEditor::syncRemoveButton()
{
    mRemove->setEnabled(mTable->selectionModel()->hasSelection());
}

void ExtraButtonsEditor::store()
{
    const auto domain = mDomain();
    if (!domain)
        return;
    const auto& listed = mModel->applications();
    ExtraButtons stored;
    for (const ExtraButton& button : mModel->buttons()) {
        if (button.sysex.empty())
            continue; // nothing to match yet
        ExtraButton kept = button;
        std::erase_if(kept.keys, [&](const auto& key) {
            return std::find(listed.begin(), listed.end(), key.first) == listed.end();
        });
        stored.push_back(std::move(kept));
    }
    if (stored == mStored)
        return; // a row without a message came or went
    mStored = stored;
    storeExtraButtons(mPreferences, *domain, stored);
    mPreferences.CFPreferencesSynchronize(*domain);
    mChanged();
}
