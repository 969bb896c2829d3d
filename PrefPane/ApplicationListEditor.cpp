// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ApplicationListEditor.h"

#include "ApplicationKeysEditor.h"
#include "TargetApplications.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace ApplicationList;
using namespace TargetApplications;

namespace {

const QString kOtherTitle = QStringLiteral("Other…");

QString titleOf(const ListedApplication& application)
{
    return application.name().empty() ? kOtherTitle : QString::fromStdString(application.name());
}

} // namespace

ApplicationListEditor::ApplicationListEditor(Platform::PreferenceStore& preferences,
                                             Platform::Workspace& workspace, Domain domain,
                                             std::function<void()> changed, QWidget* parent)
    : QWidget(parent), mPreferences(preferences), mDomain(std::move(domain)), mChanged(std::move(changed)),
      mList(new QListWidget(this)), mAdd(new QToolButton(this)), mAddMenu(new QMenu(mAdd)),
      mRemove(new QPushButton(tr("Remove"), this)), mMoveUp(new QPushButton(tr("Move Up"), this)),
      mMoveDown(new QPushButton(tr("Move Down"), this)),
      mKeys(new ApplicationKeysEditor(
          workspace, [this](const ListedApplication& application) { return edited(application); }, this))
{
    mList->setObjectName("mApplicationList");
    // As tall as the buttons and the keys beside it: few applications are listed.
    mList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    mList->setMinimumHeight(mList->fontMetrics().height() * 4);
    mList->setToolTip(tr("The application in use gets the keys; when none of them is, the one used last, "
                         "else the first that runs"));
    mAdd->setObjectName("mAddApplication");
    mAdd->setText(tr("Add"));
    mAdd->setPopupMode(QToolButton::InstantPopup);
    mAdd->setMenu(mAddMenu);
    mAddMenu->setObjectName("mAddApplicationMenu");
    mRemove->setObjectName("mRemoveApplication");
    mMoveUp->setObjectName("mMoveApplicationUp");
    mMoveDown->setObjectName("mMoveApplicationDown");

    auto* buttons = new QVBoxLayout;
    for (QWidget* button : {static_cast<QWidget*>(mAdd), static_cast<QWidget*>(mRemove),
                            static_cast<QWidget*>(mMoveUp), static_cast<QWidget*>(mMoveDown)}) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(tr("Send the keys to (the one in use gets them):"), this));
    list->addWidget(mList, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
    layout->addSpacing(12);
    layout->addWidget(mKeys, 2);

    connect(mAddMenu, &QMenu::aboutToShow, this, [this] { fillAddMenu(); });
    connect(mRemove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(mMoveUp, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(mMoveDown, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(mList, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    load();
}

void ApplicationListEditor::load()
{
    const auto domain = mDomain();
    mApplications =
        domain ? loadApplications(mPreferences, *domain) : Applications{ListedApplication::garageBand()};
    mStored = mApplications;
    showList(0);
}

void ApplicationListEditor::fillAddMenu()
{
    mAddMenu->clear();
    std::vector<ListedApplication> candidates{ListedApplication::garageBand()};
    for (const Target& profile : profiles())
        candidates.push_back({profile.name, {}, {}});
    for (const ListedApplication& candidate : candidates)
        if (!isListed(candidate.name()))
            mAddMenu->addAction(titleOf(candidate), this, [this, candidate] { add(candidate); });
    // One "Other…" at a time: the unnamed one is named first.
    if (!isListed({}))
        mAddMenu->addAction(kOtherTitle, this, [this] { add({kOther, {}, {}}); });
}

bool ApplicationListEditor::isListed(const std::string& name, std::optional<int> except) const
{
    for (std::size_t i = 0; i < mApplications.size(); ++i)
        if (mApplications[i].name() == name && std::optional(int(i)) != except)
            return true;
    return false;
}

void ApplicationListEditor::add(const ListedApplication& application)
{
    if (isListed(application.name()))
        return;
    mApplications.push_back(application);
    showList(int(mApplications.size()) - 1);
    store();
}

void ApplicationListEditor::adopt(const std::string& profile)
{
    if (isListed(profile))
        return;
    if (mApplications.size() == 1 && mApplications.front().isGarageBand())
        mApplications.clear();
    add({profile, {}, {}});
}

void ApplicationListEditor::removeSelected()
{
    const auto row = selectedRow();
    if (!row || !mRemove->isEnabled())
        return;
    mApplications.erase(mApplications.begin() + *row);
    showList(std::min(*row, int(mApplications.size()) - 1));
    store();
}

void ApplicationListEditor::moveSelected(int by)
{
    const auto row = selectedRow();
    if (!row || *row + by < 0 || *row + by >= int(mApplications.size()))
        return;
    std::swap(mApplications[std::size_t(*row)], mApplications[std::size_t(*row + by)]);
    showList(*row + by);
    store();
}

// An "Other…" entry takes a name no other entry has; it cannot lose its name once it has one.
bool ApplicationListEditor::edited(const ListedApplication& application)
{
    const auto row = selectedRow();
    if (!row)
        return false;
    ListedApplication& listed = mApplications[std::size_t(*row)];
    if (application.name().empty() ? !listed.name().empty() : isListed(application.name(), row))
        return false;
    const std::string previousName = listed.name();
    listed = application;
    mList->item(*row)->setText(titleOf(listed));
    store();
    if (previousName != listed.name()) {
        emit applicationsChanged();
        if (!previousName.empty())
            emit applicationRenamed(previousName, listed.name());
    }
    return true;
}

std::optional<int> ApplicationListEditor::selectedRow() const
{
    const int row = mList->currentRow();
    return row >= 0 && row < int(mApplications.size()) ? std::optional(row) : std::nullopt;
}

void ApplicationListEditor::showList(int selected)
{
    const QSignalBlocker blocker(mList);
    mList->clear();
    for (const ListedApplication& application : mApplications)
        mList->addItem(titleOf(application));
    mList->setCurrentRow(selected);
    selectionChanged();
    emit applicationsChanged();
}

void ApplicationListEditor::selectionChanged()
{
    const auto row = selectedRow();
    const auto named = std::count_if(mApplications.begin(), mApplications.end(),
                                     [](const ListedApplication& a) { return !a.name().empty(); });
    // What stays after a removal must still name an application.
    mRemove->setEnabled(row && named - (mApplications[std::size_t(*row)].name().empty() ? 0 : 1) > 0);
    mMoveUp->setEnabled(row && *row > 0);
    mMoveDown->setEnabled(row && *row + 1 < int(mApplications.size()));
    if (row)
        mKeys->showApplication(mApplications[std::size_t(*row)]);
}

void ApplicationListEditor::store()
{
    const auto domain = mDomain();
    if (!domain)
        return;
    Applications named;
    std::copy_if(mApplications.begin(), mApplications.end(), std::back_inserter(named),
                 [](const ListedApplication& a) { return !a.name().empty(); });
    if (named == mStored)
        return; // an "Other…" not named yet came or went
    mStored = named;
    storeApplications(mPreferences, *domain, named);
    mPreferences.CFPreferencesSynchronize(*domain);
    mChanged();
}
