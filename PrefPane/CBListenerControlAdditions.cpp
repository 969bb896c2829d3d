// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The listener application inside the pane bundle: where it is, whether it runs, starting,
// stopping and restarting it, and its login item.
#include "CBPreferencePane.h"
#include "ListenerPaneContract.h"

#include "Platform/HomeDirectory.h"
#include "Platform/LaunchServices.h"
#include "Platform/Log.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <filesystem>

using namespace Platform;

namespace {

constexpr const char* kLoginWindowDomain = "loginwindow";
constexpr const char* kLoginItemsKey = "AutoLaunchedApplicationDictionary";
constexpr std::array<const char*, 3> kLoginItemKeys{"Path", "AliasData", "Hide"};
constexpr std::chrono::milliseconds kStatusCheckInterval{3000};

void startAnimation(QProgressBar* spinner)
{
    spinner->setRange(0, 0);
    spinner->show();
}

void stopAnimation(QProgressBar* spinner)
{
    spinner->hide();
    spinner->setRange(0, 1);
}

// "~" and "~/x" name the user's home, "~name/x" that user's; anything else is returned as it is.
std::string stringByExpandingTildeInPath(const std::string& path)
{
    if (path.empty() || path.front() != '~')
        return path;
    const auto slash = path.find('/');
    const std::string user = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    const auto home = user.empty() ? NSHomeDirectory() : NSHomeDirectoryForUser(user);
    if (!home)
        return path;
    return *home + (slash == std::string::npos ? std::string() : path.substr(slash));
}

bool belongsToListener(const PlistValue& item, const std::string& listenerPath)
{
    const auto* entry = item.getIf<PlistDictionary>();
    const auto* text = entry ? valueFor<std::string>(*entry, "Path") : nullptr;
    return text && stringByExpandingTildeInPath(*text) == listenerPath;
}

// Entries are the same login item when they agree on the keys the pane writes; the store may
// add keys of its own (the autostart file's name) that tell twins apart.
bool isSameLoginItem(const PlistValue& item, const PlistValue& other)
{
    const auto* entry = item.getIf<PlistDictionary>();
    const auto* otherEntry = other.getIf<PlistDictionary>();
    if (!entry || !otherEntry)
        return item == other;
    return std::ranges::all_of(kLoginItemKeys, [&](const char* key) {
        const auto* mine = valueFor<PlistValue>(*entry, key);
        const auto* theirs = valueFor<PlistValue>(*otherEntry, key);
        return mine && theirs ? *mine == *theirs : mine == theirs;
    });
}

} // namespace

std::optional<std::string> CBPreferencePane::pathToListener() const
{
    return Bundle::pathForResourceOfTypeInDirectory("CueboltListener", "app", bundle()->bundlePath());
}

std::optional<std::string> CBPreferencePane::nameOfListener() const
{
    const auto path = pathToListener();
    if (!path)
        return std::nullopt;
    return std::filesystem::path(*path).stem().string();
}

std::optional<std::string> CBPreferencePane::bundleIdentifierOfListener() const
{
    const auto path = pathToListener();
    const auto listener = path ? Bundle::bundleWithPath(*path) : nullptr;
    return listener ? listener->bundleIdentifier() : std::nullopt;
}

std::vector<pid_t> CBPreferencePane::listenerProcesses()
{
    std::vector<pid_t> pids;
    if (const auto name = nameOfListener())
        for (const RunningProcess& process : mServices.processes.runningProcesses())
            if (process.name == *name)
                pids.push_back(process.pid);
    return pids;
}

bool CBPreferencePane::listenerIsRunning()
{
    return !listenerProcesses().empty();
}

void CBPreferencePane::startupListenerControl()
{
    mListenerWasRunning = syncListenerControlUI();
    mListenerStatusTimer = std::make_unique<QTimer>();
    mListenerStatusTimer->setInterval(kStatusCheckInterval);
    QObject::connect(mListenerStatusTimer.get(), &QTimer::timeout,
                     [this] { syncListenerControlUIIfListenerStatusChanged(); });
    mListenerStatusTimer->start();
}

void CBPreferencePane::cleaupListenerControl()
{
    mListenerStatusTimer.reset();
}

bool CBPreferencePane::syncListenerControlUI()
{
    const bool running = listenerIsRunning();
    mListenerStatusText->setText(running ? kListenerRunning : kListenerNotRunning);
    mStartButton->setEnabled(!running);
    mStopButton->setEnabled(running);
    mRestartButton->setEnabled(running);
    stopAnimation(mSpinner);
    mAutoStartCheckbox->setChecked(prefsLaunchListenerAtLogin());
    mNotifyDroppedPressesCheckbox->setChecked(prefsNotifyDroppedPresses());
    mLearnListenerRunning = running;
    syncLearnButton();
    return running;
}

void CBPreferencePane::syncListenerControlUIIfListenerStatusChanged()
{
    const bool running = listenerIsRunning();
    if (running == mListenerWasRunning)
        return;
    syncListenerControlUI();
    mListenerWasRunning = running;
}

void CBPreferencePane::broadcastListenerQuitRequest()
{
    mServices.distributedCenter.postNotificationName(ListenerPaneContract::kQuitRequest,
                                                     bundleIdentifierOfListener(), std::nullopt, true);
}

void CBPreferencePane::showBusy(const char* statusText)
{
    startAnimation(mSpinner);
    mStartButton->setEnabled(false);
    mStopButton->setEnabled(false);
    mRestartButton->setEnabled(false);
    mListenerStatusText->setText(statusText);
}

void CBPreferencePane::startListener(const void*)
{
    const auto path = pathToListener();
    NSLog("starting listener: " + path.value_or("(null)"));
    const auto app = path ? FSPathMakeRef(*path) : std::nullopt;
    const OSStatus status =
        app ? mServices.launchServices.LSOpenFromRefSpec(*app, kLSLaunchNoParams | kLSLaunchDontSwitch |
                                                                   kLSLaunchDontAddToRecents)
            : fnfErr;
    if (status != noErr) {
        if (!app)
            NSLog("the listener application is missing from " + bundle()->bundlePath());
        mListenerStatusText->setText(kListenerCouldNotStart);
        return;
    }
    showBusy(mRestartingListener ? kListenerRestarting : kListenerStartingUp);
}

void CBPreferencePane::stopListener(const void*)
{
    broadcastListenerQuitRequest();
    showBusy(kListenerStopping);
}

// Blocks the main thread until the listener has gone, at most kRestartWaitLimit; only the status
// text is redrawn meanwhile. The wait sleeps until the process ends rather than reading the process
// list over and over.
void CBPreferencePane::restartListener(const void*)
{
    const std::vector<pid_t> listeners = listenerProcesses();
    mRestartingListener = true;
    stopListener(this);
    mListenerStatusText->setText(kListenerRestarting);
    mListenerStatusText->repaint();
    const auto asked = mServices.clock();
    for (const pid_t listener : listeners) {
        const auto left = kRestartWaitLimit - (mServices.clock() - asked);
        if (left <= left.zero() ||
            !mServices.processes.waitForExit(listener, std::chrono::ceil<std::chrono::milliseconds>(left)))
            break;
    }
    mListenerWasRunning = false;
    startListener(this);
    mRestartingListener = false;
}

bool CBPreferencePane::prefsLaunchListenerAtLogin()
{
    const auto path = pathToListener();
    const auto items = mServices.preferences.CFPreferencesCopyValue(kLoginItemsKey, kLoginWindowDomain);
    const auto* list = items ? items->getIf<PlistArray>() : nullptr;
    if (!path || !list)
        return false;
    return std::ranges::any_of(*list, [&](const PlistValue& item) { return belongsToListener(item, *path); });
}

void CBPreferencePane::toggleLaunchAtStartup(const QAbstractButton* sender)
{
    const auto path = pathToListener();
    const auto stored = mServices.preferences.CFPreferencesCopyValue(kLoginItemsKey, kLoginWindowDomain);
    if (stored && !stored->is<PlistArray>()) {
        NSLog("the login items are not a list; they are left as they are");
        return;
    }
    PlistArray items = stored ? *stored->getIf<PlistArray>() : PlistArray();
    if (sender->isChecked()) {
        const auto alias = path ? pathAsAliasAsData(*path) : std::nullopt;
        if (!alias) {
            NSLog("cannot add the listener to the login items: " +
                  (path ? "no alias record can be made for " + *path
                        : "it is missing from " + bundle()->bundlePath()));
            return;
        }
        items.emplace_back(PlistDictionary{{"Path", *path}, {"AliasData", *alias}, {"Hide", false}});
    } else {
        if (!stored)
            return;
        const auto first =
            path ? std::ranges::find_if(
                       items, [&](const PlistValue& item) { return belongsToListener(item, *path); })
                 : items.end();
        if (first != items.end()) {
            const PlistValue entry = *first;
            std::erase_if(items, [&](const PlistValue& item) { return isSameLoginItem(item, entry); });
        }
    }
    mServices.preferences.CFPreferencesSetValue(kLoginItemsKey, PlistValue(std::move(items)),
                                                kLoginWindowDomain);
    mServices.preferences.CFPreferencesSynchronize(kLoginWindowDomain);
}

std::optional<PlistData> CBPreferencePane::pathAsAliasAsData(const std::string& path) const
{
    const auto reference = FSPathMakeRef(path);
    if (!reference)
        return std::nullopt;
    return FSNewAlias(*reference);
}
