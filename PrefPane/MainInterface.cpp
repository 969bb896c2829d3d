// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

#include "ApplicationListEditor.h"
#include "AssignmentWarning.h"
#include "CBPreferencePane.h"
#include "DefaultMappings.h"
#include "ExtraButtonsEditor.h"
#include "MappingsTableModel.h"
#include "MissingTargetOffer.h"
#include "SysexColumnDelegate.h"
#include "ui_AboutBox.h"
#include "ui_CBPreferencePane.h"
#include "ui_UpdatesTab.h"

#include "Platform/Application.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum Column { kFunction, kSysex };

// The sheet ends only through its button: Escape and the window's close button do nothing.
class RestartSheet : public QDialog {
public:
    void reject() override {}
};

std::unique_ptr<QDialog> makeRestartSheet(CBPreferencePane& owner)
{
    auto panel = std::make_unique<RestartSheet>();
    panel->setObjectName("mWillRestartPanel");
    panel->setWindowTitle(QObject::tr("Cuebolt Update"));
    panel->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(panel.get());
    auto* message =
        new QLabel(QObject::tr("A new version of Cuebolt has been installed. The Cuebolt listener "
                               "and System Preferences will be restarted so that the new version "
                               "is used."),
                   panel.get());
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* button = new QPushButton(QObject::tr("Restart"), panel.get());
    button->setObjectName("restartSheetButton");
    button->setDefault(true);
    layout->addWidget(button, 0, Qt::AlignRight);
    QObject::connect(button, &QPushButton::clicked, [&owner, button] { owner.restartSheetDismiss(button); });
    return panel;
}

// The frequency popup's items carry the interval codes as their tags.
void addUpdatesTab(MainInterface& objects, Ui::MainView& mainView, CBPreferencePane& owner,
                   const PaneServices& services)
{
    auto* tab = new QWidget;
    Ui::UpdatesTab ui;
    ui.setupUi(tab);
    mainView.mTabView->insertTab(mainView.mTabView->indexOf(mainView.listenerTab) + 1, tab,
                                 QObject::tr("Updates"));
    ui.mUpdateFrequencyPopup->addItem(QObject::tr("Never"), 0);
    ui.mUpdateFrequencyPopup->addItem(QObject::tr("Every four weeks"), 1);
    ui.mUpdateFrequencyPopup->addItem(QObject::tr("Every week"), 2);
    ui.mUpdateFrequencyPopup->addItem(QObject::tr("Every day"), 3);

    objects.webStuff = std::make_unique<PLXWebStuff>(PLXWebStuffServices{
        services.preferences, services.distributedCenter, services.network, Platform::performOnMainThread,
        [&workspace = services.workspace](const std::string& url) { return workspace.openURL(url); },
        owner.bundle(), ScheduleClock::system()});
    PLXWebStuff& webStuff = *objects.webStuff;
    objects.webStuffPanels = PLXWebStuffPanels::make(webStuff);
    webStuff.connectOutlets(objects.webStuffPanels.outlets(&owner, ui.mUpdateFrequencyPopup));

    QObject::connect(ui.mUpdateFrequencyPopup, &QComboBox::activated,
                     [&webStuff, popup = ui.mUpdateFrequencyPopup](int index) {
                         webStuff.chooseAutoUpdateFrequency(popup->itemData(index).toInt());
                     });
    QObject::connect(ui.checkNowButton, &QPushButton::clicked,
                     [&webStuff, button = ui.checkNowButton] { webStuff.manualCheckForUpdate(button); });
    QObject::connect(ui.gotoWebsiteButton, &QPushButton::clicked,
                     [&webStuff, button = ui.gotoWebsiteButton] { webStuff.gotoAppWebsite(button); });
    QObject::connect(ui.sendFeedbackButton, &QPushButton::clicked,
                     [&webStuff, button = ui.sendFeedbackButton] { webStuff.sendFeedback(button); });
}

} // namespace

std::unique_ptr<MainInterface> loadMainInterface(CBPreferencePane& owner)
{
    auto objects = std::make_unique<MainInterface>();
    objects->mainView = std::make_unique<QWidget>();
    Ui::MainView ui;
    ui.setupUi(objects->mainView.get());

    std::vector<std::unique_ptr<TableColumn>> columns;
    columns.push_back(std::make_unique<TableColumn>(QObject::tr("Function"), false));
    columns.push_back(std::make_unique<TableColumn>(QObject::tr("Message"), true));
    auto* model = new MappingsTableModel(owner, *ui.mTableView, std::move(columns));
    ui.mTableView->setModel(model);
    ui.mTableView->setItemDelegateForColumn(
        kSysex,
        new SysexColumnDelegate(std::make_unique<CBSysexFormatter>(owner.mServices.beep), ui.mTableView));
    ui.mTableView->horizontalHeader()->resizeSection(kFunction, 90);
    // The six rows are always in sight; the message column stretches.
    ui.mTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.mTableView->setMinimumHeight(ui.mTableView->horizontalHeader()->sizeHint().height() +
                                    int(DefaultMappings::kFunctionNames.size()) *
                                        ui.mTableView->verticalHeader()->defaultSectionSize() +
                                    2 * ui.mTableView->frameWidth());

    // The spinner keeps its place in the row while it is hidden.
    QSizePolicy spinnerPolicy = ui.mSpinner->sizePolicy();
    spinnerPolicy.setRetainSizeWhenHidden(true);
    ui.mSpinner->setSizePolicy(spinnerPolicy);
    ui.mSpinner->setRange(0, 1);
    ui.mSpinner->hide();

    objects->willRestartPanel = makeRestartSheet(owner);

    // Above the six: what is missing, then the applications that receive the keys. Below them the
    // extra buttons, then why a message was not stored.
    const auto listenerDomain = [&owner] { return owner.bundleIdentifierOfListener(); };
    const auto changed = [&owner] { owner.broadcastPrefsChange(); };
    auto* applications = new ApplicationListEditor(owner.mServices.preferences, owner.mServices.workspace,
                                                   listenerDomain, changed);
    auto* offer =
        new MissingTargetOffer(owner.mServices.workspace,
                               [applications](const std::string& profile) { applications->adopt(profile); });
    auto* warning = new AssignmentWarning;
    auto* extra = new ExtraButtonsEditor(
        owner.mServices.preferences, listenerDomain, std::make_unique<CBSysexFormatter>(owner.mServices.beep),
        [&owner] { return owner.assignedMessages(); }, *warning, changed);
    const auto followList = [applications, offer, extra] {
        offer->refresh(applications->applications());
        extra->setApplications(applications->applications());
    };
    ui.mappingsLayout->insertWidget(0, offer);
    ui.mappingsLayout->insertWidget(1, applications);
    ui.mappingsLayout->insertWidget(ui.mappingsLayout->indexOf(ui.mTableView) + 1, extra);
    ui.mappingsLayout->insertWidget(ui.mappingsLayout->indexOf(extra) + 1, warning);
    // Once in the tab: shown before, the offer would open as a window of its own.
    QObject::connect(applications, &ApplicationListEditor::applicationsChanged, followList);
    QObject::connect(applications, &ApplicationListEditor::applicationRenamed, &extra->model(),
                     &ExtraButtonsModel::renameApplication);
    followList();
    QObject::connect(warning, &AssignmentWarning::cleared, [&owner] { owner.clearMarkedMessage(); });

    // The about box is a tab of its own, from its own interface file.
    auto* aboutTab = new QWidget;
    Ui::AboutBox about;
    about.setupUi(aboutTab);
    ui.mTabView->addTab(aboutTab, QObject::tr("&About"));

    owner.mTabView = ui.mTabView;
    owner.mTableView = ui.mTableView;
    owner.mFunctionColumn = model->column(kFunction);
    owner.mSysexColumn = model->column(kSysex);
    owner.mAutoStartCheckbox = ui.mAutoStartCheckbox;
    owner.mNotifyDroppedPressesCheckbox = ui.mNotifyDroppedPressesCheckbox;
    owner.mStartButton = ui.mStartButton;
    owner.mRestartButton = ui.mRestartButton;
    owner.mStopButton = ui.mStopButton;
    owner.mListenerStatusText = ui.mListenerStatusText;
    owner.mSpinner = ui.mSpinner;
    owner.mWillRestartPanel = objects->willRestartPanel.get();
    owner.mCrawlerTextview = about.mCrawlerTextview;
    owner.mScrollView = about.mScrollView;
    owner.mTitleTextview = about.mTitleTextview;
    owner.mLearnButton = ui.mLearnButton;
    owner.mLearnStatus = ui.mLearnStatus;
    owner.mExtraButtons = extra;
    owner.mAssignmentWarning = warning;
    addUpdatesTab(*objects, ui, owner, owner.mServices);

    QObject::connect(ui.mLearnButton, &QPushButton::clicked,
                     [&owner, button = ui.mLearnButton] { owner.learn(button); });
    // One Learn for both tables: a row selected in one leaves none selected in the other.
    const auto selectOnly = [&owner](QTableView* selected, QTableView* other) {
        QObject::connect(selected->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [&owner, selected, other] {
                             if (selected->selectionModel()->hasSelection())
                                 other->clearSelection();
                             owner.syncLearnButton();
                         });
    };
    selectOnly(ui.mTableView, extra->table());
    selectOnly(extra->table(), ui.mTableView);
    QObject::connect(ui.restoreDefaultsButton, &QPushButton::clicked,
                     [&owner, button = ui.restoreDefaultsButton] { owner.restoreDefaultMappings(button); });
    QObject::connect(ui.mStartButton, &QPushButton::clicked,
                     [&owner, button = ui.mStartButton] { owner.startListener(button); });
    QObject::connect(ui.mStopButton, &QPushButton::clicked,
                     [&owner, button = ui.mStopButton] { owner.stopListener(button); });
    QObject::connect(ui.mRestartButton, &QPushButton::clicked,
                     [&owner, button = ui.mRestartButton] { owner.restartListener(button); });
    QObject::connect(ui.mAutoStartCheckbox, &QCheckBox::clicked,
                     [&owner, box = ui.mAutoStartCheckbox] { owner.toggleLaunchAtStartup(box); });
    QObject::connect(
        ui.mNotifyDroppedPressesCheckbox, &QCheckBox::clicked,
        [&owner, box = ui.mNotifyDroppedPressesCheckbox] { owner.toggleDroppedPressNotifications(box); });

    // Every outlet is connected: the objects wake.
    objects->webStuff->awakeFromNib();
    return objects;
}
