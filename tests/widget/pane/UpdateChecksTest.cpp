// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The pane's Updates tab: check now against a web site on loopback, the four sheets, the product
// page, the feedback mail and the check frequency kept in the listener's settings.
#include "PaneFixture.h"

#include "LoopbackVersionServer.h"
#include "QtWaitUntil.h"

#include <QComboBox>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <regex>
#include <set>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

constexpr const char* kIntervalKey = "PLXAutoCheckForUpdateIntervalKey";
constexpr const char* kPrefsChanged = "PLXWebStuffPrefsChangedNotification";
constexpr const char* kProductPage = "http://www.plexwerk.com/rivadiveza/cuebolt/";
constexpr const char* kPanels[] = {"mNetworkProblemPanel", "mWebsiteProblemPanel",
                                   "mNewVersionAvailablePanel", "mNoUpdateAvailablePanel"};

class UpdateChecksTest : public PaneTest {
protected:
    QComboBox* popup() const { return widget<QComboBox>("mUpdateFrequencyPopup"); }
    // The one sheet on show, by name; empty when none is.
    std::string shownSheet() const
    {
        std::string shown;
        for (const char* name : kPanels)
            if (auto* panel = mHost.mWindow.findChild<QDialog*>(name); panel && panel->isVisible())
                shown += name;
        return shown;
    }
    QAbstractButton* sheetButton(const char* sheet, const char* name) const
    {
        return mHost.mWindow.findChild<QDialog*>(sheet)->findChild<QAbstractButton*>(name);
    }
    std::optional<PlistValue> storedInterval(const std::string& domain)
    {
        mMemoryPreferences.CFPreferencesSynchronize(domain);
        return mMemoryPreferences.onDisk(kIntervalKey, domain);
    }
    void choose(int index)
    {
        popup()->setCurrentIndex(index);
        emit popup()->activated(index);
    }
    // Check Now, and the sheet it shows once the web site has answered (reads give up after 2 s).
    std::string checkNow()
    {
        button("checkNowButton")->click();
        TestSupport::waitUntilWithEvents([&] { return !shownSheet().empty(); }, 10s);
        return shownSheet();
    }

    TestSupport::LoopbackVersionServer mServer;
};

TEST_F(UpdateChecksTest, CheckNowShowsTheSheetForWhatTheWebSiteAnswers)
{
    struct Case {
        const char* what;
        std::function<void(TestSupport::LoopbackVersionServer&)> site;
        std::string sheet;
        const char* closeButton;
    };
    const Case cases[] = {
        {"the running version", [](auto& s) { s.publish("1.0"); }, "mNoUpdateAvailablePanel", "okButton"},
        {"a newer version", [](auto& s) { s.publish("1.1"); }, "mNewVersionAvailablePanel", "laterButton"},
        {"the running version and a line break", [](auto& s) { s.publish("1.0\n"); },
         "mNoUpdateAvailablePanel", "okButton"},
        {"an older version", [](auto& s) { s.publish("0.9"); }, "mNoUpdateAvailablePanel", "okButton"},
        {"a captive portal's page",
         [](auto& s) {
             s.publish("<html><head><title>Hotel Wi-Fi</title></head><body>Sign in</body></html>");
         },
         "mWebsiteProblemPanel", "okButton"},
        {"an empty file", [](auto& s) { s.publish(""); }, "mWebsiteProblemPanel", "okButton"},
        {"a page saying the file is not there", [](auto& s) { s.publish("Not Found", 404); },
         "mWebsiteProblemPanel", "okButton"},
        {"10 MiB", [](auto& s) { s.publishBytes(10 << 20); }, "mWebsiteProblemPanel", "okButton"},
        {"nothing ever", [](auto& s) { s.neverAnswer(); }, "mWebsiteProblemPanel", "okButton"},
    };
    openPane();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.site(mServer);

        ASSERT_EQ(checkNow(), c.sheet);
        auto* sheet = mHost.mWindow.findChild<QDialog*>(c.sheet.c_str());
        EXPECT_EQ(sheet->parentWidget(), &mHost.mWindow);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        sheetButton(c.sheet.c_str(), c.closeButton)->click();
        EXPECT_EQ(shownSheet(), "");
    }
    EXPECT_TRUE(mWorkspace.openedURLs().empty());

    // Each read asks for a URL of its own, through the proxy.
    const auto requests = mServer.requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    const std::regex versionFile(R"(http://www\.plexwerk\.com/rivadiveza/cuebolt/Latest\.txt\?\d+)");
    for (const auto& request : requests)
        EXPECT_TRUE(std::regex_match(request, versionFile)) << request;
    EXPECT_EQ(std::set(requests.begin(), requests.end()).size(), requests.size());
}

TEST_F(UpdateChecksTest, WithoutARouteToTheWebSiteCheckNowShowsTheNetworkSheetAndReadsNothing)
{
    openPane();
    mServer.closeRoute();
    EXPECT_EQ(checkNow(), "mNetworkProblemPanel");
    EXPECT_TRUE(mServer.requests().empty());
}

// The check waits for the network elsewhere: the click returns at once, the pane's events run, a
// second click adds no second check, and the sheet comes with the answer.
TEST_F(UpdateChecksTest, CheckNowLeavesThePaneAnsweringWhileTheNetworkTakesItsTime)
{
    openPane();
    mServer.stallConnects();
    const auto clicked = std::chrono::steady_clock::now();
    button("checkNowButton")->click();
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return timerRan; }, 10s));
    const auto answered = std::chrono::steady_clock::now();
    EXPECT_EQ(shownSheet(), "") << "the check had ended before the pane answered";
    button("checkNowButton")->click();

    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return !shownSheet().empty(); }, 10s));
    std::printf(
        "the pane ran an event %.1f ms after Check Now; the sheet came after %.1f ms\n",
        std::chrono::duration<double, std::milli>(answered - clicked).count(),
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count());
    EXPECT_EQ(shownSheet(), "mNetworkProblemPanel");
    sheetButton("mNetworkProblemPanel", "okButton")->click();
    TestSupport::waitUntilWithEvents([] { return false; }, 500ms); // no second sheet follows
    EXPECT_EQ(shownSheet(), "");
}

TEST_F(UpdateChecksTest, ClosingThePaneEndsACheckInProgress)
{
    openPane();
    mServer.neverAnswer();
    button("checkNowButton")->click();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return !mServer.requests().empty(); }, 10s));
    mPane.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownSheet(), "");
}

TEST_F(UpdateChecksTest, TheNewVersionSheetOpensTheProductPageOnlyFromItsVisitButton)
{
    mServer.publish("2.0");
    openPane();

    ASSERT_EQ(checkNow(), "mNewVersionAvailablePanel");
    sheetButton("mNewVersionAvailablePanel", "laterButton")->click();
    EXPECT_EQ(shownSheet(), "");
    EXPECT_TRUE(mWorkspace.openedURLs().empty());

    ASSERT_EQ(checkNow(), "mNewVersionAvailablePanel");
    sheetButton("mNewVersionAvailablePanel", "visitWebPageButton")->click();
    EXPECT_EQ(shownSheet(), "");
    EXPECT_EQ(mWorkspace.openedURLs(), std::vector<std::string>{kProductPage});
}

TEST_F(UpdateChecksTest, EscapeClosesASheetLikeItsButton)
{
    mServer.publish("1.0");
    openPane();
    ASSERT_EQ(checkNow(), "mNoUpdateAvailablePanel");
    mHost.mWindow.findChild<QDialog*>("mNoUpdateAvailablePanel")->reject();
    EXPECT_EQ(shownSheet(), "");
}

TEST_F(UpdateChecksTest, ProductPageAndFeedbackMailOpenThroughTheWorkspace)
{
    openPane();
    button("gotoWebsiteButton")->click();
    button("sendFeedbackButton")->click();
    EXPECT_EQ(
        mWorkspace.openedURLs(),
        (std::vector<std::string>{
            kProductPage, "mailto:cuebolt-feedback@plexwerk.com?subject=feedback%20-%20Cuebolt%201.0"}));
}

TEST_F(UpdateChecksTest, TheFrequencyLivesInTheListenersSettingsAndIsWrittenOnlyWhenItChanges)
{
    openPane();
    // Nothing stored: the default code 3 is stored, announced and shown; the pane never schedules.
    EXPECT_EQ(storedInterval(kListenerID), PlistValue(3));
    EXPECT_FALSE(storedInterval(kPaneID));
    ASSERT_EQ(posted(kPrefsChanged).size(), 1u);
    EXPECT_EQ(posted(kPrefsChanged)[0].object, std::optional<std::string>(kIntervalKey));
    EXPECT_EQ(popup()->currentData().toInt(), 3);
    EXPECT_FALSE(logged("autoUpdateCheckThread starting"));

    choose(popup()->findData(3));
    EXPECT_EQ(posted(kPrefsChanged).size(), 1u);

    choose(popup()->findData(0));
    EXPECT_EQ(storedInterval(kListenerID), PlistValue(0));
    EXPECT_EQ(posted(kPrefsChanged).size(), 2u);

    // The tab sits after the listener's and selects what is stored when the pane opens again.
    mPane.reset();
    mMemoryPreferences.storeOnDisk(kIntervalKey, 1, kListenerID);
    openPane();
    EXPECT_EQ(popup()->currentData().toInt(), 1);
    EXPECT_EQ(posted(kPrefsChanged).size(), 2u);
    auto* tabs = widget<QTabWidget>("mTabView");
    EXPECT_EQ(tabs->tabText(tabs->indexOf(widget<QWidget>("listenerTab")) + 1), QStringLiteral("Updates"));
}

} // namespace
