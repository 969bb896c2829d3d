// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The listener's side of the update check: its answers to the checker, the schedule started once
// after launching, and the floating alert with its two buttons.
#include "ListenerFixture.h"

#include "CBWindowAdditions.h"
#include "MainInterface.h"
#include "TargetApplications.h"

#include "LoopbackVersionServer.h"
#include "QtApplicationEnvironment.h"
#include "QtWaitUntil.h"
#include "SteppedSchedule.h"

#include "Platform/Linux/CurlNetwork.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

using namespace Platform;
using namespace std::chrono_literals;

namespace {

constexpr const char* kProductPage = "http://www.plexwerk.com/rivadiveza/cuebolt/";

class UpdateAlertTest : public ListenerTest {
protected:
    ~UpdateAlertTest() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window))
                delete window;
    }
    static QAbstractButton* buttonTitled(QMessageBox* alert, const QString& title)
    {
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == title)
                return button;
        return nullptr;
    }
    static int visibleAlerts()
    {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<QMessageBox*>(window) && window->isVisible();
        return count;
    }
    // The listener's interface file with its update checker, on a stepped schedule; the checker's
    // hand-offs to the main thread run at once on the calling thread unless a test passes its own.
    ListenerInterfaceObjects loadInterface(PLXWebStuffServices::MainThreadWork performOnMainThread =
                                               [](std::function<void()> work, bool) { work(); })
    {
        mServer.publish("1.0");
        const auto listener = Bundle::bundleWithPath(installInsidePane().native());
        return loadMainInterface(
            ListenerServices{mApplication, mPreferences, mDistributed, mWorkspace, mMIDI, mKeys, mLayout,
                             listener, mNotifications, mActiveWindows},
            PLXWebStuffServices{mPreferences, mDistributed, mNetwork, std::move(performOnMainThread),
                                [this](const std::string& url) { return mWorkspace.openURL(url); }, listener,
                                mSchedule.clock()});
    }
    long logCount(const std::string& line) const
    {
        const auto lines = mLog.lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    TestSupport::LoopbackVersionServer mServer;
    CurlNetwork mNetwork{2s};
    SteppedSchedule mSchedule{std::chrono::system_clock::now()};
};

TEST_F(UpdateAlertTest, TheScheduleStartsOnceLaunchingHasFinishedAndUsesTheListenersSettings)
{
    auto objects = loadInterface();
    EXPECT_FALSE(objects.controller->autoUpdateCheckEnabled(*objects.webStuff).value());
    EXPECT_EQ(logCount("autoUpdateCheckThread starting"), 0);
    EXPECT_EQ(mPreferences.onDisk("PLXAutoCheckForUpdateIntervalKey", kListenerID), PlistValue(3));

    objects.controller->applicationDidFinishLaunching();
    ASSERT_TRUE(mSchedule.waitForSleeps(1));
    EXPECT_TRUE(objects.controller->autoUpdateCheckEnabled(*objects.webStuff).value());
    EXPECT_EQ(logCount("autoUpdateCheckThread starting"), 1);
    EXPECT_EQ(logCount("autoCheckForUpdate: no update available"), 1);
    objects.webStuff.reset();
}

// The user is in a session with the application the keys go to, whichever it is.
TEST_F(UpdateAlertTest, NoCheckIsAllowedWhileTheChosenTargetRuns)
{
    const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
        {"GarageBand", "GarageBand", "com.apple.garageband"},
        {"Ardour", "ardour-8.12.0", std::nullopt},
        {"mpv", "mpv", std::nullopt},
    };
    for (const auto& [chosen, process, bundleIdentifier] : cases) {
        SCOPED_TRACE(chosen);
        mPreferences.storeOnDisk(TargetApplications::kTargetKey, chosen, kListenerID);
        auto objects = loadInterface();
        PLXWebStuff& checker = *objects.webStuff;
        EXPECT_TRUE(objects.controller->okToCheckForUpdate(checker).value());
        mWorkspace.launch(process, bundleIdentifier, 4242);
        EXPECT_FALSE(objects.controller->okToCheckForUpdate(checker).value());
        mWorkspace.terminate(process);
        EXPECT_TRUE(objects.controller->okToCheckForUpdate(checker).value());
    }
}

// A 1.0 listener's first scheduled check, with nothing stored about earlier ones.
TEST_F(UpdateAlertTest, OnlyANewerPublishedVersionRaisesTheAlert)
{
    const std::tuple<std::string, const char*, int> cases[] = {
        {"1.0\n", "autoCheckForUpdate: no update available", 0},
        {"<!DOCTYPE html>\n<html><body>Sign in to continue</body></html>\n",
         "autoCheckForUpdate: couldn't get newest version info; website problem.", 0},
        {"0.9", "autoCheckForUpdate: no update available", 0},
        {"1.1", "autoCheckForUpdate: update available", 1},
    };
    // As in the listener: the alert is shown on the main thread while the schedule waits.
    const auto queuedToMainThread = [](std::function<void()> work, bool) {
        QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
    };
    int sleeps = 0;
    for (const auto& [published, line, alerts] : cases) {
        SCOPED_TRACE(published);
        mPreferences.CFPreferencesSetValue("PLXAutoCheckForUpdateLastCheckedKey", std::nullopt, kListenerID);
        mPreferences.CFPreferencesSynchronize(kListenerID);
        mLog.clear();
        auto objects = loadInterface(queuedToMainThread);
        mServer.publish(published);
        objects.controller->applicationDidFinishLaunching();
        ++sleeps;
        ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return mSchedule.sleeps() == sleeps; }, 10s));
        QCoreApplication::processEvents(); // the date the schedule handed over
        EXPECT_EQ(logCount(line), 1);
        EXPECT_EQ(visibleAlerts(), alerts);
        objects.webStuff.reset();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window))
                delete window;
    }
}

TEST_F(UpdateAlertTest, TheRunningVersionIsTheOneOnDiskNow)
{
    const fs::path listener = installInsidePane();
    auto controller = makeController(listener);
    makeBundle(listener, kListenerID, "1.1");
    EXPECT_EQ(controller->versionString(), PLXWebStuffDelegate::StringAnswer("1.1"));
    fs::remove(listener / "Contents/Info.plist");
    EXPECT_EQ(controller->versionString(), PLXWebStuffDelegate::StringAnswer(std::optional<std::string>()));
}

TEST_F(UpdateAlertTest, TheAlertFloatsAboveOtherWindowsAndOpensThePageOnlyFromItsDefaultButton)
{
    auto objects = loadInterface();
    EXPECT_TRUE(objects.controller->anUpdateIsAvailable(*objects.webStuff));
    EXPECT_TRUE(objects.controller->anUpdateIsAvailable(*objects.webStuff));
    EXPECT_EQ(visibleAlerts(), 2); // each announcement shows an alert of its own

    QMessageBox* alert = objects.controller->showUpdateAvailableSheet();
    EXPECT_EQ(alert->text(), QStringLiteral("New version available."));
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral(
                  "A new version of Cuebolt is available. Would you like to visit the Cuebolt web page?"));
    EXPECT_EQ(alert->icon(), QMessageBox::Critical);
    EXPECT_EQ(alert->buttons().size(), 2);
    EXPECT_EQ(static_cast<QAbstractButton*>(alert->defaultButton()), buttonTitled(alert, "Visit Web Page"));
    EXPECT_EQ(alert->windowModality(), Qt::NonModal);
    EXPECT_TRUE(alert->windowFlags() & Qt::WindowStaysOnTopHint);
    const int screenWidth = QGuiApplication::screens().front()->size().width();
    EXPECT_EQ(alert->frameGeometry().x(),
              static_cast<int>((screenWidth - alert->frameGeometry().width()) * 0.5f));

    buttonTitled(alert, "Cancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(visibleAlerts(), 2);
    EXPECT_TRUE(mWorkspace.openedURLs().empty());

    alert = objects.controller->showUpdateAvailableSheet();
    buttonTitled(alert, "Visit Web Page")->click();
    EXPECT_EQ(visibleAlerts(), 2);
    EXPECT_EQ(mWorkspace.openedURLs(), std::vector<std::string>{kProductPage});
}

TEST_F(UpdateAlertTest, CentringHorizontallyUsesTheFirstScreensWholeWidthAndKeepsTheRest)
{
    const int screenWidth = QGuiApplication::screens().front()->size().width();
    for (const QRect frame : {QRect(17, 55, 400, 120), QRect(-300, 9, 400, 300), QRect(0, 0, 401, 10)}) {
        QWidget window;
        window.setGeometry(frame);
        CBWindowAdditions::centerHorizontallyOnScreenWithMenubar(&window);
        EXPECT_EQ(window.geometry(), QRect(static_cast<int>((screenWidth - frame.width()) * 0.5f), frame.y(),
                                           frame.width(), frame.height()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new TestSupport::QtApplicationEnvironment);
    return RUN_ALL_TESTS();
}
