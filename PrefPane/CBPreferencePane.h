// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "PLXWebStuffDelegate.h"
#include "PaneServices.h"
#include "SysexAssignments.h"
#include "TableDataSource.h"

#include "Platform/PreferencePane.h"
#include "Platform/PropertyList.h"
#include "Platform/TextView.h"

#include <QImage>
#include <QPointF>
#include <memory>
#include <optional>
#include <string>

class AssignmentWarning;
class ExtraButtonsEditor;
class QAbstractButton;
class QDialog;
class QLabel;
class QProgressBar;
class QScrollArea;
class QTabWidget;
class QTimer;
struct MainInterface;

// The principal class of Cuebolt.prefPane. Its main body (CBPreferencePane.cpp) sets the pane up
// and tears it down, notices a newer pane installed over the loaded one and hands over to
// Panecycler; each other concern is a category in a file of its own: CBMappingsAdditions (the
// mappings table), CBPrefsAdditions (the stored mappings), CBListenerControlAdditions (the
// listener's process and the login item), CBAboutBoxAdditions (the about box).
class CBPreferencePane : public Platform::NSPreferencePane,
                         public TableDataSource,
                         public Platform::NSTextViewDelegate,
                         public PLXWebStuffDelegate {
public:
    static constexpr const char* kListenerRunning = "Listener is running.";
    static constexpr const char* kListenerNotRunning = "Listener is not running.";
    static constexpr const char* kListenerStartingUp = "Listener is starting up.";
    static constexpr const char* kListenerRestarting = "Listener is restarting.";
    static constexpr const char* kListenerCouldNotStart = "Listener couldn't be started.";
    static constexpr const char* kListenerStopping = "Listener is stopping.";
    static constexpr std::chrono::seconds kRestartWaitLimit{10};

    CBPreferencePane(std::shared_ptr<Platform::Bundle> bundle, Platform::PreferencePaneHost& host,
                     PaneServices services);
    // dealloc: the concerns are torn down in the reverse order of their set-up.
    ~CBPreferencePane() override;

    QWidget* loadMainView() override;
    void mainViewDidLoad() override;

    // Main body.
    std::optional<std::string> myBundleID() const;
    std::optional<std::string> pathToRelauncher() const;
    void showRestartSheet();
    void restartSheetDismiss(QWidget* sender);
    void launchPanecycler();
    // Answers to the pane's update checker: the listener's settings, the pane's version on disk,
    // sheets on the pane's window, never a schedule of its own.
    StringAnswer bundleIDForPrefs(PLXWebStuff& sender) override;
    StringAnswer versionString() override;
    std::optional<QWidget*> windowForSheet() override;
    std::optional<bool> autoUpdateCheckEnabled(PLXWebStuff& sender) override;

    // CBAboutBoxAdditions.
    static constexpr int kCrawlIntervalMs = 20;
    void initAbout();
    void deallocAbout();
    void handleTimer(const QTimer* timer);
    void findAndSetupURLs(Platform::NSTextView* textView);
    bool textViewClickedOnLinkAtIndex(Platform::NSTextView* textView, const QUrl& link,
                                      unsigned charIndex) override;

    // CBMappingsAdditions.
    void initMappingsPane();
    void deallocMappingsPane();
    std::optional<QImage> tifImageNamed(const std::string& name);
    void loadFromPrefs();
    void restoreDefaultMappings(const void* sender);
    int numberOfRowsInTableView(const QTableView* tableView) const override;
    QVariant tableViewObjectValueForTableColumnRow(const QTableView* tableView, const TableColumn* column,
                                                   int row) const override;
    void tableViewSetObjectValueForTableColumnRow(const QTableView* tableView, const QVariant& object,
                                                  const TableColumn* column, int row) override;
    bool tableViewCellIsMarked(const QTableView* tableView, const TableColumn* column,
                               int row) const override;
    // The six rows' messages, but for the row given.
    std::vector<SysexAssignments::Assigned> assignedMessages(std::optional<int> except = std::nullopt) const;
    // Stores message in row unless another button holds it, which the pane shows; answers whether
    // it stored it.
    bool assignMessage(int row, const Platform::PlistData& message);
    void clearMarkedMessage();

    // CBLearnAdditions: a row takes the next message the running listener hears.
    static constexpr const char* kLearnWaiting = "Press the controller's button for this row…";
    static constexpr const char* kLearnNothingHeard = "No message arrived; nothing was stored.";
    void initLearn();
    void deallocLearn();
    void learn(const void* sender);
    void handleLearnReply(const Platform::Notification& notification);
    void cancelLearn();
    void checkLearnWait();
    // Learn works on a selected row of either table while the listener runs and no learning is pending.
    void syncLearnButton();

    // CBPrefsAdditions.
    std::optional<Platform::PlistValue> prefsGetMappingsArray();
    void prefsSetMappingsArray(const Platform::PlistArray& mappings);
    void broadcastPrefsChange();
    bool prefsNotifyDroppedPresses();
    void toggleDroppedPressNotifications(const QAbstractButton* sender);

    // CBListenerControlAdditions.
    std::optional<std::string> pathToListener() const;
    std::optional<std::string> nameOfListener() const;
    std::optional<std::string> bundleIdentifierOfListener() const;
    std::vector<pid_t> listenerProcesses();
    bool listenerIsRunning();
    void startupListenerControl();
    void cleaupListenerControl();
    // Shows the listener's state; returns the state it showed.
    bool syncListenerControlUI();
    void syncListenerControlUIIfListenerStatusChanged();
    void broadcastListenerQuitRequest();
    void startListener(const void* sender);
    void stopListener(const void* sender);
    void restartListener(const void* sender);
    bool prefsLaunchListenerAtLogin();
    void toggleLaunchAtStartup(const QAbstractButton* sender);
    std::optional<Platform::PlistData> pathAsAliasAsData(const std::string& path) const;

private:
    friend std::unique_ptr<MainInterface> loadMainInterface(CBPreferencePane& owner);

    void reloadTable();
    void showBusy(const char* statusText);

    PaneServices mServices;
    std::unique_ptr<MainInterface> mMainInterface; // the interface file's top-level objects

    // Outlets, set by the interface file.
    QTabWidget* mTabView = nullptr;
    QTableView* mTableView = nullptr;
    const TableColumn* mFunctionColumn = nullptr;
    const TableColumn* mSysexColumn = nullptr;
    QAbstractButton* mAutoStartCheckbox = nullptr;
    QAbstractButton* mNotifyDroppedPressesCheckbox = nullptr;
    QAbstractButton* mStartButton = nullptr;
    QAbstractButton* mRestartButton = nullptr;
    QAbstractButton* mStopButton = nullptr;
    QLabel* mListenerStatusText = nullptr;
    QProgressBar* mSpinner = nullptr;
    QDialog* mWillRestartPanel = nullptr;
    Platform::NSTextView* mCrawlerTextview = nullptr;
    QScrollArea* mScrollView = nullptr;
    Platform::NSTextView* mTitleTextview = nullptr;
    QAbstractButton* mLearnButton = nullptr;
    QLabel* mLearnStatus = nullptr;
    ExtraButtonsEditor* mExtraButtons = nullptr;
    AssignmentWarning* mAssignmentWarning = nullptr;

    // The working copy of the stored mappings: none before initMappingsPane and after
    // deallocMappingsPane.
    std::optional<Platform::PlistArray> mMappingsArray;
    // The row whose message was refused, marked until the refusal's line clears.
    std::optional<int> mMarkedRow;

    bool mRestartingListener = false;
    bool mListenerWasRunning = false;
    std::unique_ptr<QTimer> mListenerStatusTimer;

    // The row learning, while the pane waits for the listener's reply.
    struct LearnRow {
        const QTableView* table;
        int row;
    };
    std::optional<LearnRow> mLearnRow;
    std::chrono::steady_clock::time_point mLearnAsked;
    std::unique_ptr<QTimer> mLearnTimer;
    bool mLearnListenerRunning = false;

    // The credits crawl: none before initAbout and after deallocAbout.
    std::unique_ptr<QTimer> mTimer;
    QPointF mScrollPoint;
    float mCrawlerWidth = 0; // whole points, so that the crawl reaches the text's end exactly
};
