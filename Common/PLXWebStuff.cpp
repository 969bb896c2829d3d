// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The update check engine: set-up, the shared settings, the version fetch and comparison, and the
// hourly schedule on a thread of its own.
#include "PLXWebStuff.h"

#include "CBBundleAdditions.h"
#include "PLXVersion.h"
#include "PLXWebstuffPopupAdditions.h"

#include "Platform/Log.h"

#include <condition_variable>
#include <limits>
#include <mutex>
#include <random>

using namespace Platform;

namespace {

// In floating seconds, so that no date, however far away, overflows.
double secondsBetween(PlistDate earlier, PlistDate later)
{
    using Seconds = std::chrono::duration<double>;
    return (Seconds(later.time_since_epoch()) - Seconds(earlier.time_since_epoch())).count();
}

} // namespace

ScheduleClock ScheduleClock::system()
{
    return {[] { return std::chrono::system_clock::now(); },
            [](std::chrono::seconds duration, std::stop_token stop) {
                std::mutex mutex;
                std::condition_variable_any wakeup;
                std::unique_lock lock(mutex);
                return !wakeup.wait_for(lock, stop, duration, [] { return false; }) && !stop.stop_requested();
            }};
}

PLXWebStuff::PLXWebStuff(PLXWebStuffServices services) : mServices(std::move(services))
{
    mOkToCheckForUpdate = true;
}

PLXWebStuff::~PLXWebStuff()
{
    *mAlive = false;
    mManualCheck.request_stop();
    for (auto& thread : mThreads)
        thread.request_stop();
    mThreads.clear(); // joins
}

void PLXWebStuff::connectOutlets(const Outlets& outlets)
{
    mDelegate = outlets.delegate;
    mNetworkProblemPanel = outlets.networkProblemPanel;
    mWebsiteProblemPanel = outlets.websiteProblemPanel;
    mNewVersionAvailablePanel = outlets.newVersionAvailablePanel;
    mNoUpdateAvailablePanel = outlets.noUpdateAvailablePanel;
    mUpdateFrequencyPopup = outlets.updateFrequencyPopup;
}

void PLXWebStuff::awakeFromNib()
{
    mBundle = mServices.bundle;
    if (!prefsObjectForKey(kIntervalKey))
        prefsSetObjectForKey(kDefaultIntervalCode, kIntervalKey);
    PLXWebstuffPopupAdditions::selectItemWithTag(mUpdateFrequencyPopup, storedIntervalCode());
    if (autoUpdateCheckEnabled())
        kickoffAutoUpdateCheckThread();
}

std::optional<std::string> PLXWebStuff::bundleIDForPrefs()
{
    if (mDelegate)
        if (auto domain = mDelegate->bundleIDForPrefs(*this))
            return *domain;
    return mBundle ? mBundle->bundleIdentifier() : std::nullopt;
}

void PLXWebStuff::synchronizePrefs()
{
    if (const auto domain = bundleIDForPrefs())
        mServices.preferences.CFPreferencesSynchronize(*domain);
}

std::optional<PlistValue> PLXWebStuff::prefsObjectForKey(const std::string& key)
{
    const auto domain = bundleIDForPrefs();
    if (!domain)
        return std::nullopt;
    mServices.preferences.CFPreferencesSynchronize(*domain);
    return mServices.preferences.CFPreferencesCopyValue(key, *domain);
}

void PLXWebStuff::prefsSetObjectForKey(const PlistValue& value, const std::string& key)
{
    const auto domain = bundleIDForPrefs();
    if (!domain) {
        NSLog("cannot store " + key + ": the update checker has no preference domain");
        return;
    }
    mServices.preferences.CFPreferencesSetValue(key, value, *domain);
    mServices.preferences.CFPreferencesSynchronize(*domain);
    mServices.distributedCenter.postNotificationName(kPrefsChangedNotification, key);
}

void PLXWebStuff::rememberDateOfLastAutoUpdateCheck()
{
    prefsSetObjectForKey(mServices.clock.now(), kLastCheckedKey);
}

bool PLXWebStuff::autoUpdateCheckEnabled()
{
    if (mDelegate)
        if (const auto answer = mDelegate->autoUpdateCheckEnabled(*this))
            return *answer;
    return true;
}

// A delegate that answers is asked even while a sheet holds the checks back.
bool PLXWebStuff::okToCheckForUpdate()
{
    bool delegateAllows = true;
    if (mDelegate)
        delegateAllows = mDelegate->okToCheckForUpdate(*this).value_or(true);
    return mOkToCheckForUpdate && delegateAllows;
}

bool PLXWebStuff::networkConnectionOK(std::stop_token stop)
{
    const auto flags = mServices.network.SCNetworkCheckReachabilityByName(kUpdateServerHost, std::move(stop));
    return flags && (*flags & (kSCNetworkFlagsReachable | kSCNetworkFlagsConnectionRequired)) ==
                        kSCNetworkFlagsReachable;
}

// A number of its own for every fetch, in every process, so no cache on the way answers instead of
// the server (the read also asks caches not to).
std::optional<std::string> PLXWebStuff::newestAvailableVersion(std::stop_token stop)
{
    thread_local std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<int> number(0, std::numeric_limits<int>::max());
    const std::string url =
        std::string(kProductPageURL) + kVersionFileName + "?" + std::to_string(number(generator));
    return mServices.network.stringWithContentsOfURL(url, std::move(stop));
}

std::optional<std::string> PLXWebStuff::myVersion()
{
    if (mDelegate)
        if (auto answer = mDelegate->versionString())
            return *answer;
    return mBundle ? CBBundleAdditions::bundleVersion(*mBundle) : std::nullopt;
}

PLXWebStuff::Finding PLXWebStuff::compareVersions(const std::optional<std::string>& published,
                                                  const std::optional<std::string>& running)
{
    const auto newest = published ? PLXVersion::fromString(*published) : std::nullopt;
    if (!newest)
        return Finding::WebsiteProblem;
    const auto mine = running ? PLXVersion::fromString(*running) : std::nullopt;
    return !mine || *newest > *mine ? Finding::UpdateAvailable : Finding::NoUpdate;
}

void PLXWebStuff::autoCheckForUpdate(std::stop_token stop)
{
    if (!networkConnectionOK(stop)) {
        if (!stop.stop_requested())
            NSLog("autoCheckForUpdate: couldn't check for update; network unreachable.");
        return;
    }
    const auto published = newestAvailableVersion(stop);
    const auto running = myVersion();
    if (stop.stop_requested())
        return;
    switch (compareVersions(published, running)) {
    case Finding::WebsiteProblem:
        NSLog("autoCheckForUpdate: couldn't get newest version info; website problem.");
        return;
    case Finding::NoUpdate:
        NSLog("autoCheckForUpdate: no update available");
        return;
    case Finding::UpdateAvailable:
        break;
    }
    NSLog("autoCheckForUpdate: update available");
    performOnMainThreadAndWait(
        [this] {
            if (!mDelegate || !mDelegate->anUpdateIsAvailable(*this))
                tellUserAnUpdateIsAvailable();
        },
        stop);
}

void PLXWebStuff::kickoffAutoUpdateCheckThread()
{
    mThreads.emplace_back([this](std::stop_token stop) { autoUpdateCheckThread(stop); });
}

void PLXWebStuff::autoUpdateCheckThread(std::stop_token stop)
{
    NSLog("autoUpdateCheckThread starting");
    do {
        const auto stored = prefsObjectForKey(kLastCheckedKey);
        const PlistDate* lastChecked = stored ? stored->getIf<PlistDate>() : nullptr;
        const auto interval = intervalForCode(storedIntervalCode());
        if (!interval)
            continue; // never: straight on to the next sleep
        const double elapsed = lastChecked ? secondsBetween(*lastChecked, mServices.clock.now())
                                           : std::numeric_limits<double>::infinity(); // the distant past
        if (elapsed > static_cast<double>(interval->count()) && okToCheckForUpdate()) {
            autoCheckForUpdate(stop);
            if (stop.stop_requested())
                return; // cut short: not a check to remember
            mServices.performOnMainThread(
                [this, alive = mAlive] {
                    if (*alive)
                        rememberDateOfLastAutoUpdateCheck();
                },
                false);
        }
    } while (mServices.clock.sleepFor(kWakeInterval, stop));
}

std::optional<std::chrono::seconds> PLXWebStuff::intervalForCode(int code)
{
    switch (code) {
    case 0:
        return std::nullopt;
    case 1:
        return std::chrono::days(28);
    case 2:
        return std::chrono::days(7);
    case 3:
        return std::chrono::days(1);
    default:
        return std::chrono::seconds(100);
    }
}

// A number read as an integer; anything else reads as nothing stored, 0.
int PLXWebStuff::storedIntervalCode()
{
    const auto value = prefsObjectForKey(kIntervalKey);
    if (!value)
        return 0;
    if (const auto* integer = value->getIf<std::int64_t>())
        return static_cast<int>(std::clamp<std::int64_t>(*integer, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    if (const auto* real = value->getIf<double>())
        return *real >= std::numeric_limits<int>::min() && *real <= std::numeric_limits<int>::max()
                   ? static_cast<int>(*real)
                   : 0;
    return 0;
}

void PLXWebStuff::performOnMainThreadAndWait(std::function<void()> work, std::stop_token stop)
{
    struct Handoff {
        std::mutex mutex;
        std::condition_variable_any finished;
        bool done = false;
    };
    auto handoff = std::make_shared<Handoff>();
    mServices.performOnMainThread(
        [handoff, alive = mAlive, work = std::move(work)] {
            if (*alive)
                work();
            std::lock_guard lock(handoff->mutex);
            handoff->done = true;
            handoff->finished.notify_all();
        },
        false);
    std::unique_lock lock(handoff->mutex);
    handoff->finished.wait(lock, stop, [&] { return handoff->done; });
}
