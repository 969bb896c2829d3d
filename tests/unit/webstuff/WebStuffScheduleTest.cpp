// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The update checker's hourly schedule on a stepped clock, its checks against a web site stand-in
// on loopback, and the settings it shares with a second process.
#include "SteppedSchedule.h"

#include "CapturedProcess.h"
#include "LoopbackVersionServer.h"
#include "QtApplicationEnvironment.h"
#include "TemporaryDirectory.h"
#include "WaitUntil.h"

#include "PLXWebStuff.h"
#include "PLXWebStuffPanels.h"
#include "PLXWebstuffPopupAdditions.h"

#include "CapturingLog.h"
#include "MemoryPreferenceStore.h"

#include "Platform/Linux/CurlNetwork.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/LocalNotificationCenter.h"
#include "ScopedEnvironmentVariable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>

using namespace Platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDomain = "com.example.listener";
constexpr const char* kIntervalKey = "PLXAutoCheckForUpdateIntervalKey";
constexpr const char* kLastCheckedKey = "PLXAutoCheckForUpdateLastCheckedKey";
const PlistDate kStart = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 9h;

// Answers only okToCheckForUpdate and anUpdateIsAvailable (and, when set, autoUpdateCheckEnabled);
// everything else takes the checker's defaults from its bundle.
class RecordingDelegate : public PLXWebStuffDelegate {
public:
    std::optional<bool> autoUpdateCheckEnabled(PLXWebStuff&) override { return autoEnabled; }
    std::optional<bool> okToCheckForUpdate(PLXWebStuff&) override { return allowChecks.load(); }
    bool anUpdateIsAvailable(PLXWebStuff& sender) override
    {
        ++announcements;
        dateStoredWhenAnnounced = sender.prefsObjectForKey(kLastCheckedKey).has_value();
        return true;
    }

    std::optional<bool> autoEnabled;
    std::atomic<bool> allowChecks = true;
    std::atomic<int> announcements = 0;
    std::atomic<bool> dateStoredWhenAnnounced = false;
};

class ScheduleTest : public testing::Test {
protected:
    ScheduleTest()
    {
        const fs::path bundle = mTemp.path() / "Listener.app";
        fs::create_directories(bundle / "Contents");
        const auto info = serializePropertyList(
            PlistDictionary{{"CFBundleIdentifier", kDomain}, {"CFBundleVersion", "1.0"}}, PlistFormat::Xml);
        std::ofstream(bundle / "Contents/Info.plist", std::ios::binary)
            .write(reinterpret_cast<const char*>(info.data()), static_cast<std::streamsize>(info.size()));
        mBundle = Bundle::bundleWithPath(bundle.string());
        mServer.publish("1.0");
    }

    // The checker as an interface file makes it, awake; waits until its schedule first sleeps.
    void start(PreferenceStore& preferences)
    {
        mWebStuff = std::make_unique<PLXWebStuff>(PLXWebStuffServices{
            preferences, mCenter, mNetwork, [](std::function<void()> work, bool) { work(); },
            [this](const std::string& url) {
                mOpened.push_back(url);
                return true;
            },
            mBundle, mSchedule.clock()});
        mPanels = PLXWebStuffPanels::make(*mWebStuff);
        mWebStuff->connectOutlets(mPanels.outlets(&mDelegate, nullptr));
        mWebStuff->awakeFromNib();
    }
    void start()
    {
        start(mPreferences);
        ASSERT_TRUE(mSchedule.waitForSleeps(1));
    }
    std::optional<PlistValue> stored(const char* key) { return mPreferences.onDisk(key, kDomain); }
    // The checker's own lines about scheduled checks (the platform may add a diagnostic of its own).
    std::vector<std::string> checkLines() const
    {
        std::vector<std::string> lines;
        for (auto& line : mLog.lines())
            if (line.starts_with("autoCheckForUpdate: "))
                lines.push_back(line);
        return lines;
    }
    std::size_t checks() const { return checkLines().size(); }
    bool logged(const std::string& line) const
    {
        const auto lines = mLog.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    TestSupport::TemporaryDirectory mTemp;
    std::shared_ptr<Bundle> mBundle;
    Doubles::CapturingLog mLog;
    Doubles::MemoryPreferenceStore mPreferences;
    LocalNotificationCenter mCenter;
    TestSupport::LoopbackVersionServer mServer;
    CurlNetwork mNetwork{2s};
    SteppedSchedule mSchedule{kStart};
    std::vector<std::string> mOpened;
    RecordingDelegate mDelegate;
    PLXWebStuffPanels mPanels;
    std::unique_ptr<PLXWebStuff> mWebStuff; // goes first: its schedule uses everything above
};

TEST_F(ScheduleTest, WithNothingStoredTheDefaultIsStoredAndACheckRunsAtOnceThenTheDate)
{
    start();
    EXPECT_TRUE(logged("autoUpdateCheckThread starting"));
    EXPECT_EQ(stored(kIntervalKey), PlistValue(3));
    EXPECT_EQ(mServer.requests().size(), 1u);
    EXPECT_EQ(stored(kLastCheckedKey), PlistValue(kStart));
    EXPECT_EQ(mSchedule.lastSleep(), 3600s);

    ASSERT_TRUE(mSchedule.step()); // an hour later: a day has not passed
    EXPECT_EQ(mServer.requests().size(), 1u);
}

TEST_F(ScheduleTest, AScheduledCheckRunsOnlyWhenMoreThanTheIntervalHasPassed)
{
    struct Case {
        const char* what;
        std::optional<int> code;
        std::optional<std::chrono::seconds> lastCheckedFromStart;
        std::vector<std::size_t> checksAfterEachWakeup; // at start, then after each hourly wake-up
    };
    const Case cases[] = {
        {"never", 0, std::nullopt, {0, 0, 0, 0}},
        {"unlisted code 7: every wake-up", 7, 0s, {0, 1, 2, 3}},
        {"unlisted code -1: every wake-up", -1, 0s, {0, 1, 2, 3}},
        {"a day, exactly a day ago", 3, -86400s, {0, 1, 1, 1}},
        {"a week, an hour short of it", 2, -604800s + 3600s, {0, 0, 1, 1}},
        {"28 days, never checked", 1, std::nullopt, {1, 1, 1, 1}},
        {"a date an hour ahead", 7, 3600s, {0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doubles::MemoryPreferenceStore preferences;
        if (c.code)
            preferences.storeOnDisk(kIntervalKey, *c.code, kDomain);
        if (c.lastCheckedFromStart)
            preferences.storeOnDisk(kLastCheckedKey, kStart + *c.lastCheckedFromStart, kDomain);
        SteppedSchedule schedule(kStart);
        mLog.clear();
        mWebStuff = std::make_unique<PLXWebStuff>(PLXWebStuffServices{
            preferences, mCenter, mNetwork, [](std::function<void()> work, bool) { work(); },
            [](const std::string&) { return true; }, mBundle, schedule.clock()});
        mWebStuff->connectOutlets({&mDelegate});
        mWebStuff->awakeFromNib();

        ASSERT_TRUE(schedule.waitForSleeps(1));
        std::vector<std::size_t> seen{checks()};
        for (std::size_t wakeup = 1; wakeup < c.checksAfterEachWakeup.size(); ++wakeup) {
            ASSERT_TRUE(schedule.step());
            seen.push_back(checks());
        }
        EXPECT_EQ(seen, c.checksAfterEachWakeup);
        if (seen.back() == 0) {
            EXPECT_EQ(preferences.onDisk(kLastCheckedKey, kDomain),
                      c.lastCheckedFromStart ? std::optional<PlistValue>(kStart + *c.lastCheckedFromStart)
                                             : std::nullopt);
        }
        mWebStuff.reset();
    }
}

TEST_F(ScheduleTest, ARefusedCheckRecordsNoDateAndIsConsideredAgainAtTheNextWakeup)
{
    mDelegate.allowChecks = false;
    start();
    ASSERT_TRUE(mSchedule.step());
    EXPECT_EQ(checks(), 0u);
    EXPECT_FALSE(stored(kLastCheckedKey));

    mDelegate.allowChecks = true;
    ASSERT_TRUE(mSchedule.step());
    EXPECT_EQ(checks(), 1u);
    EXPECT_EQ(stored(kLastCheckedKey), PlistValue(mSchedule.now()));
}

TEST_F(ScheduleTest, EveryOutcomeIsLoggedAndRecordsTheDate)
{
    struct Case {
        std::function<void(TestSupport::LoopbackVersionServer&)> site;
        std::string line;
        int announcements;
    };
    const Case cases[] = {
        {[](auto& s) { s.publish("1.0"); }, "autoCheckForUpdate: no update available", 0},
        {[](auto& s) { s.publish("1.0\n"); }, "autoCheckForUpdate: no update available", 0},
        {[](auto& s) { s.publish("0.9"); }, "autoCheckForUpdate: no update available", 0},
        {[](auto& s) { s.publish("1.1\n"); }, "autoCheckForUpdate: update available", 1},
        {[](auto& s) { s.publish(""); },
         "autoCheckForUpdate: couldn't get newest version info; website problem.", 0},
        {[](auto& s) { s.publish("<html><body>Please sign in to the network</body></html>"); },
         "autoCheckForUpdate: couldn't get newest version info; website problem.", 0},
        {[](auto& s) { s.neverAnswer(); },
         "autoCheckForUpdate: couldn't get newest version info; website problem.", 0},
        {[](auto& s) { s.closeRoute(); },
         "autoCheckForUpdate: couldn't check for update; network unreachable.", 0},
    };
    mPreferences.storeOnDisk(kIntervalKey, 7, kDomain); // every wake-up
    mServer.publish("");
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        c.site(mServer);
        mLog.clear();
        mDelegate.announcements = 0;
        ASSERT_TRUE(mSchedule.step());
        EXPECT_EQ(checkLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(mDelegate.announcements, c.announcements);
        EXPECT_EQ(stored(kLastCheckedKey), PlistValue(mSchedule.now()));
    }
}

TEST_F(ScheduleTest, TheDateIsRecordedAfterTheAnnouncementReturns)
{
    mServer.publish("2.0");
    start();
    EXPECT_EQ(mDelegate.announcements, 1);
    EXPECT_FALSE(mDelegate.dateStoredWhenAnnounced);
    EXPECT_EQ(stored(kLastCheckedKey), PlistValue(kStart));
}

TEST_F(ScheduleTest, WhileASheetIsUpScheduledChecksWait)
{
    mPreferences.storeOnDisk(kIntervalKey, 7, kDomain);
    mPreferences.storeOnDisk(kLastCheckedKey, kStart, kDomain);
    start();
    mServer.closeRoute();

    auto* sheet = mPanels.networkProblem.get();
    mWebStuff->sheetShow(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(mWebStuff->okToCheckFlag());
    ASSERT_TRUE(mSchedule.step());
    EXPECT_EQ(checks(), 0u);

    EXPECT_EQ(sheet->parentWidget(), nullptr); // the delegate names no window for sheets
    sheet->findChild<QAbstractButton*>("okButton")->click();
    EXPECT_TRUE(mWebStuff->okToCheckFlag());
    ASSERT_TRUE(mSchedule.step());
    EXPECT_TRUE(logged("autoCheckForUpdate: couldn't check for update; network unreachable."));
}

// Quitting while the check waits for a proxy that never lets the connection through: the
// schedule ends at once, and the cut-short check neither logs an outcome nor counts as made.
TEST_F(ScheduleTest, EndingTheCheckerEndsAConnectThatWouldWaitForTheTimeOut)
{
    mServer.stallConnects();
    start(mPreferences);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mServer.waitingConnects() == 1; }, 10s));
    const auto before = std::chrono::steady_clock::now();
    mWebStuff.reset();
    const auto took = std::chrono::steady_clock::now() - before;
    std::printf("the checker ended %.1f ms after the request\n",
                std::chrono::duration<double, std::milli>(took).count());
    EXPECT_EQ(checkLines(), std::vector<std::string>{});
    EXPECT_FALSE(stored(kLastCheckedKey));
}

// A caching proxy on the way must not answer for the web site: each read, in every process, asks
// for a URL of its own and tells caches so.
TEST_F(ScheduleTest, EachReadAsksForAURLOfItsOwnAndForTheServersOwnAnswer)
{
    for (int process = 0; process < 2; ++process) {
        TestSupport::CapturedProcess reader({CUEBOLT_READ_VERSION_FILE});
        const auto status = reader.waitForExit(10s);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << testing::PrintToString(reader.lines());
    }
    PLXWebStuff checker({mPreferences, mCenter, mNetwork, {}, {}, mBundle, mSchedule.clock()});
    checker.newestAvailableVersion();
    checker.newestAvailableVersion();

    const auto requests = mServer.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(std::set(requests.begin(), requests.end()).size(), requests.size())
        << testing::PrintToString(requests);
    EXPECT_EQ(mServer.cacheControlHeaders(), std::vector<std::string>(4, "no-cache"));
}

TEST_F(ScheduleTest, ADelegateThatDisablesTheScheduleLeavesItToItsOwner)
{
    mDelegate.autoEnabled = false;
    start(mPreferences);
    EXPECT_FALSE(logged("autoUpdateCheckThread starting"));
    mWebStuff->kickoffAutoUpdateCheckThread();
    ASSERT_TRUE(mSchedule.waitForSleeps(1));
    EXPECT_TRUE(logged("autoUpdateCheckThread starting"));
    EXPECT_EQ(checks(), 1u);
}

// The pane's process chooses; the listener's schedule reads the choice at its next wake-up.
TEST_F(ScheduleTest, AFrequencyChosenInAnotherProcessIsReadAtTheNextWakeup)
{
    const fs::path folder = mTemp.path() / "config/preferences";
    std::optional<TestSupport::ScopedEnvironmentVariable> configHome(std::in_place, "XDG_CONFIG_HOME",
                                                                     (mTemp.path() / "config").string());
    FilePreferenceStore files(folder);
    files.CFPreferencesSetValue(kIntervalKey, 0, kDomain);
    files.CFPreferencesSynchronize(kDomain);
    start(files);
    ASSERT_TRUE(mSchedule.waitForSleeps(1));
    EXPECT_EQ(checks(), 0u);

    TestSupport::CapturedProcess pane({CUEBOLT_CHOOSE_UPDATE_FREQUENCY, kDomain, "3"});
    const auto status = pane.waitForExit(10s);
    configHome.reset();
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << testing::PrintToString(pane.lines());

    ASSERT_TRUE(mSchedule.step());
    EXPECT_EQ(checks(), 1u);
    files.CFPreferencesSynchronize(kDomain);
    EXPECT_EQ(files.CFPreferencesCopyValue(kIntervalKey, kDomain), PlistValue(3));
    EXPECT_EQ(files.CFPreferencesCopyValue(kLastCheckedKey, kDomain), PlistValue(mSchedule.now()));
}

TEST_F(ScheduleTest, ChoosingTheFrequencyWritesOnlyAChange)
{
    PLXWebStuff checker({mPreferences, mCenter, mNetwork, {}, {}, mBundle, mSchedule.clock()});
    mDelegate.autoEnabled = false; // no schedule
    checker.connectOutlets({&mDelegate});
    checker.awakeFromNib();
    int posts = 0;
    mCenter.addObserver(
        this, [&posts](const Notification&) { ++posts; }, "PLXWebStuffPrefsChangedNotification",
        std::nullopt);
    mPreferences.storeOnDisk(kIntervalKey, 2, kDomain);
    checker.chooseAutoUpdateFrequency(2);
    EXPECT_EQ(posts, 0);
    checker.chooseAutoUpdateFrequency(1);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(stored(kIntervalKey), PlistValue(1));
    mCenter.removeObserver(this);
}

TEST(PLXWebstuffPopupAdditions, SelectsTheFirstItemWithTheTagAndOtherwiseLeavesTheSelection)
{
    QComboBox popup;
    for (const auto& [title, tag] : {std::pair{"never", 0}, {"weekly", 2}, {"daily", 3}, {"daily too", 3}})
        popup.addItem(title, tag);
    popup.setCurrentIndex(1);
    PLXWebstuffPopupAdditions::selectItemWithTag(&popup, 9);
    EXPECT_EQ(popup.currentIndex(), 1);
    PLXWebstuffPopupAdditions::selectItemWithTag(&popup, 3);
    EXPECT_EQ(popup.currentIndex(), 2);
    PLXWebstuffPopupAdditions::selectItemWithTag(nullptr, 3); // no popup: nothing happens
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new TestSupport::QtApplicationEnvironment);
    return RUN_ALL_TESTS();
}
