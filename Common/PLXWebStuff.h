// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "PLXWebStuffDelegate.h"

#include "Platform/Bundle.h"
#include "Platform/Network.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Preferences.h"
#include "Platform/PropertyList.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDialog;
class QWidget;

// The schedule's sense of time: the wall clock that stored dates are measured against, and a
// sleep that a stop request ends early (it answers false then).
struct ScheduleClock {
    std::function<Platform::PlistDate()> now;
    std::function<bool(std::chrono::seconds, std::stop_token)> sleepFor;
    static ScheduleClock system();
};

// What the checker works with, handed over by the interface file that makes it. The preference
// store and the network are used from the schedule's thread too.
struct PLXWebStuffServices {
    using MainThreadWork = std::function<void(std::function<void()> work, bool waitUntilDone)>;

    Platform::PreferenceStore& preferences;
    Platform::NotificationCenter& distributedCenter;
    Platform::Network& network;
    MainThreadWork performOnMainThread;
    std::function<bool(const std::string& url)> openURL; // the workspace's
    // The bundle that holds this code: the listener application or the pane.
    std::shared_ptr<Platform::Bundle> bundle;
    ScheduleClock clock;
};

// Finds out whether the product web site publishes a version other than the running one, on an
// hourly schedule of its own or when the user asks, and tells the owner (the delegate) or the user.
// The listener and the pane each make one; they share their settings through the preference store.
class PLXWebStuff {
public:
    static constexpr const char* kIntervalKey = "PLXAutoCheckForUpdateIntervalKey";
    static constexpr const char* kLastCheckedKey = "PLXAutoCheckForUpdateLastCheckedKey";
    static constexpr const char* kPrefsChangedNotification = "PLXWebStuffPrefsChangedNotification";
    static constexpr const char* kUpdateServerHost = "www.plexwerk.com";
    static constexpr const char* kProductPageURL = "http://www.plexwerk.com/rivadiveza/cuebolt/";
    static constexpr const char* kVersionFileName = "Latest.txt";
    static constexpr const char* kFeedbackAddress = "cuebolt-feedback@plexwerk.com";
    static constexpr const char* kProductName = "Cuebolt";
    static constexpr std::chrono::seconds kWakeInterval{3600};
    static constexpr int kDefaultIntervalCode = 3;

    struct Outlets {
        PLXWebStuffDelegate* delegate = nullptr;
        QDialog* networkProblemPanel = nullptr;
        QDialog* websiteProblemPanel = nullptr;
        QDialog* newVersionAvailablePanel = nullptr;
        QDialog* noUpdateAvailablePanel = nullptr;
        QComboBox* updateFrequencyPopup = nullptr;
    };

    explicit PLXWebStuff(PLXWebStuffServices services);
    // Ends the schedule's threads: their sleep and any read in progress stop at once.
    ~PLXWebStuff();
    PLXWebStuff(const PLXWebStuff&) = delete;
    PLXWebStuff& operator=(const PLXWebStuff&) = delete;

    void connectOutlets(const Outlets& outlets);
    void awakeFromNib();

    // Preferences, in the delegate's domain.
    std::optional<std::string> bundleIDForPrefs();
    void synchronizePrefs();
    std::optional<Platform::PlistValue> prefsObjectForKey(const std::string& key);
    void prefsSetObjectForKey(const Platform::PlistValue& value, const std::string& key);
    void rememberDateOfLastAutoUpdateCheck();

    // Answers, from the delegate or by default.
    bool autoUpdateCheckEnabled();
    bool okToCheckForUpdate();

    // The check. A stop request ends the network's part at once, as a failure.
    bool networkConnectionOK(std::stop_token stop = {});
    std::optional<std::string> newestAvailableVersion(std::stop_token stop = {});
    std::optional<std::string> myVersion();
    void autoCheckForUpdate(std::stop_token stop = {});
    void kickoffAutoUpdateCheckThread();
    void autoUpdateCheckThread(std::stop_token stop);

    // The user's actions and the sheets (main thread). Check now asks the network on a thread of its
    // own and shows its sheet when the answer comes; a click while a check runs adds nothing.
    void manualCheckForUpdate(const void* sender);
    void gotoAppWebsite(const void* sender);
    void sendFeedback(const void* sender);
    void chooseAutoUpdateFrequency(int senderTag);
    void sheetShow(QDialog* panel);
    void sheetDismiss(QWidget* sender);
    void sheetUpdateAvailableDismiss(QAbstractButton* sender);
    void tellUserAnUpdateIsAvailable();
    void tellUserNoUpdateIsAvailable();

    bool okToCheckFlag() const { return mOkToCheckForUpdate.load(); }
    bool manualCheckRunning() const { return mManualCheckRunning; }
    // The interval of an interval code, none for "never".
    static std::optional<std::chrono::seconds> intervalForCode(int code);

    enum class Finding { UpdateAvailable, NoUpdate, WebsiteProblem };
    // What the version file says: an update only when it holds a version newer than the running one
    // (a running version that is none or no version cannot be compared: any version is an update);
    // a body that holds no version is the website's problem.
    static Finding compareVersions(const std::optional<std::string>& published,
                                   const std::optional<std::string>& running);

private:
    int storedIntervalCode();
    void showManualCheckResult(bool reachable, const std::optional<std::string>& published);
    // Runs work on the main thread and waits for it, unless a stop request comes first: the main
    // thread may itself be waiting for this thread to end.
    void performOnMainThreadAndWait(std::function<void()> work, std::stop_token stop);

    PLXWebStuffServices mServices;
    PLXWebStuffDelegate* mDelegate = nullptr;
    std::shared_ptr<Platform::Bundle> mBundle;
    QDialog* mNetworkProblemPanel = nullptr;
    QDialog* mWebsiteProblemPanel = nullptr;
    QDialog* mNewVersionAvailablePanel = nullptr;
    QDialog* mNoUpdateAvailablePanel = nullptr;
    QComboBox* mUpdateFrequencyPopup = nullptr;
    std::atomic<bool> mOkToCheckForUpdate = false;
    // Main-thread work handed off by the schedule runs only while this object lives.
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
    std::vector<std::jthread> mThreads;
    bool mManualCheckRunning = false; // main thread only
    std::jthread mManualCheck;
};
