// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The built Cuebolt.prefPane loaded by the host's own loader, driving the real listener process:
// started with the pane's Start button, obeying a message edited in the table, ended with Stop.
#include "ApplicationService.h"
#include "HostBus.h"
#include "KeyPresses.h"
#include "LiveKeymap.h"
#include "LoadedPane.h"
#include "MainJobRig.h"
#include "Platform/PreferencePane.h"
#include "QtTableEditing.h"
#include "QtWaitUntil.h"
#include "ScopedEnvironmentVariable.h"
#include "TemporaryDirectory.h"
#include "X11Screen.h"

#include "ApplicationList.h"

#include "Platform/Linux/FilePreferenceStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

class HostWindow : public Platform::PreferencePaneHost {
public:
    QWidget* mainWindow() override { return &mWindow; }
    QWidget mWindow;
};

class PaneEndToEndTest : public ::testing::Test {
protected:
    PaneEndToEndTest() = default;
    explicit PaneEndToEndTest(MainJobRig::Options options) : mRig(options) {}

    void SetUp() override
    {
        mRig.startTarget();
        auto loaded = loadPreferencePane(CUEBOLT_PANE_BUNDLE, mHost);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<LoadedPane>>(loaded))
            << std::get<std::string>(loaded);
        mPane = std::move(std::get<std::unique_ptr<LoadedPane>>(loaded));
        mPane->view()->setParent(&mHost.mWindow);
        mHost.mWindow.show();
    }

    void TearDown() override
    {
        mPane.reset(); // the rig ends a listener the pane left running
    }

    template <class Widget> Widget* widget(const char* name)
    {
        return mPane->view()->findChild<Widget*>(name);
    }
    QString status() { return widget<QLabel>("mListenerStatusText")->text(); }

    // The listener the pane launches inherits standard error: send it to a file the test reads.
    void pressStartCapturingTheListenerLog()
    {
        const int listenerLog =
            open(listenerLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const int savedStderr = dup(STDERR_FILENO);
        dup2(listenerLog, STDERR_FILENO);
        widget<QAbstractButton>("mStartButton")->click();
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
        close(listenerLog);
    }

    std::string listenerLog() const
    {
        std::ifstream in(listenerLogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void editCell(const char* tableName, int row, int column, const QString& text)
    {
        TestSupport::typeInCell(widget<QTableView>(tableName), row, column, text);
    }
    void editMessage(int row, const QString& text) { editCell("mTableView", row, 1, text); }

    void expectKey(unsigned long keysym) { E2E::expectPressAndRelease(mRig, keysym); }

    QString messageText(int row, const char* tableName = "mTableView")
    {
        auto* table = widget<QTableView>(tableName);
        return QString::fromLatin1(table->model()->index(row, 1).data().toByteArray().toHex(' ').toUpper());
    }

    // Learn on a row, once the listener has taken the request; then the controller's bytes.
    void learn(int row, const std::vector<std::vector<std::uint8_t>>& heard,
               const char* tableName = "mTableView")
    {
        widget<QTableView>(tableName)->selectRow(row);
        auto* learnButton = widget<QAbstractButton>("mLearnButton");
        ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return learnButton->isEnabled(); }, 5s));
        const auto requestsBefore = countInLog("Learning: waiting");
        learnButton->click();
        ASSERT_TRUE(TestSupport::waitUntilWithEvents(
            [&] { return countInLog("Learning: waiting") > requestsBefore; }, 10s))
            << listenerLog();
        mRig.sender().send(heard);
    }

    std::size_t countInLog(const std::string& text) const
    {
        const std::string log = listenerLog();
        std::size_t count = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    MainJobRig mRig;
    HostWindow mHost;
    std::unique_ptr<LoadedPane> mPane;
    std::filesystem::path listenerLogPath() const { return mScratch.path() / "listener.log"; }

    TestSupport::TemporaryDirectory mScratch;
};

TEST_F(PaneEndToEndTest, StartEditAndStopTheRealListener)
{
    EXPECT_EQ(status(), "Listener is not running.");

    pressStartCapturingTheListenerLog();
    EXPECT_EQ(status(), "Listener is starting up.");
    ASSERT_TRUE(mRig.waitForSenderConnection(15s)) << listenerLog();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return status() == "Listener is running."; }, 10s))
        << status().toStdString();

    mRig.sender().send({{0xF0, 0x7D, 0x03, 0xF7}});
    expectKey(XK_space);

    editMessage(2, "f0 7d 33 f7");
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return listenerLog().find("Reloading prefs...") != std::string::npos; }, 10s))
        << listenerLog();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return listenerLog().find("sysex = <f07d33f7>") != std::string::npos; }, 5s));

    mRig.sender().send({{0xF0, 0x7D, 0x03, 0xF7}}); // the old bytes do nothing
    mRig.sender().send({{0xF0, 0x7D, 0x04, 0xF7}});
    expectKey(XK_Right);
    mRig.sender().send({{0xF0, 0x7D, 0x33, 0xF7}});
    expectKey(XK_space);

    widget<QAbstractButton>("mStopButton")->click();
    EXPECT_EQ(status(), "Listener is stopping.");
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return status() == "Listener is not running."; }, 10s))
        << status().toStdString();
    EXPECT_NE(listenerLog().find("is shutting down."), std::string::npos);
}

// A control change and a MIDI Machine Control message, learned from the controller with clock bytes
// around them, then pressing their rows' keys.
TEST_F(PaneEndToEndTest, LearnedMessagesOfAnyKindDriveTheTransport)
{
    pressStartCapturingTheListenerLog();
    ASSERT_TRUE(mRig.waitForSenderConnection(15s)) << listenerLog();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return status() == "Listener is running."; }, 10s))
        << status().toStdString();

    learn(2, {{0xF8}, {0xF8}, {0xB0, 0x29, 0x7F}});
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return messageText(2) == "B0 29 7F F7"; }, 10s))
        << messageText(2).toStdString();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return listenerLog().find("sysex = <b0297ff7>") != std::string::npos; }, 10s))
        << listenerLog();
    mRig.sender().send({{0xB0, 0x29, 0x7F}});
    expectKey(XK_space);

    learn(0, {{0xFE}, {0xF0, 0x7F, 0x7F, 0x06, 0x44, 0xF7}});
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return messageText(0) == "F0 7F 7F 06 44 F7"; }, 10s))
        << messageText(0).toStdString();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return listenerLog().find("sysex = <f07f7f0644f7>") != std::string::npos; }, 10s))
        << listenerLog();
    mRig.sender().send({{0xF0, 0x7F, 0x7F, 0x06, 0x44, 0xF7}});
    expectKey(XK_z);
}

TEST_F(PaneEndToEndTest, LearningWithNoMessageSaysSoAndStoresNothing)
{
    pressStartCapturingTheListenerLog();
    ASSERT_TRUE(mRig.waitForSenderConnection(15s)) << listenerLog();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return status() == "Listener is running."; }, 10s))
        << status().toStdString();
    const QString before = messageText(1);
    learn(1, {{0xF8}, {0xF8}});
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return widget<QLabel>("mLearnStatus")->text() == "No message arrived; nothing was stored."; },
        20s));
    EXPECT_EQ(messageText(1), before);
    EXPECT_EQ(countInLog("Reloading prefs..."), 0u) << listenerLog();
}

// The listener's settings path never ends, blocks or is no file: the pane opens, Restore Defaults
// returns at once and writes nothing over it. No listener runs here.
TEST(PaneSettingsPathTest, RestoreDefaultsOverAPathThatIsNoReadableFileKeepsThePaneResponsive)
{
    MainJobRig rig;
    HostWindow host;
    const std::filesystem::path path = rig.preferencesFile();
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"symbolic link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"directory", [&] { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, make] : cases) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path.parent_path());
        make();
        const auto type = std::filesystem::symlink_status(path).type();

        auto loaded = loadPreferencePane(CUEBOLT_PANE_BUNDLE, host);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<LoadedPane>>(loaded)) << name;
        const auto pane = std::move(std::get<std::unique_ptr<LoadedPane>>(loaded));
        pane->view()->findChild<QAbstractButton*>("restoreDefaultsButton")->click();

        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << name << ": left as it was";
    }
}

// The pane inside a host that serves the session bus as the real one does (org.freedesktop.Application
// answered on the main thread): while Check Now waits for a proxy whose connects never complete, a
// call to the host is answered, and no sheet has come yet.
TEST_F(PaneEndToEndTest, CheckNowLeavesTheHostAnsweringOnTheSessionBus)
{
    TestSupport::LoopbackVersionServer server;
    server.stallConnects();
    int activations = 0;
    ApplicationService service({[&] { ++activations; }, [](const QString&) {}, [] {}});
    ASSERT_EQ(HostBus::registerHost(service), HostBus::Registration::Registered);

    widget<QAbstractButton>("checkNowButton")->click();
    const auto clicked = std::chrono::steady_clock::now();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return server.waitingConnects() == 1; }, 10s));
    TestSupport::CapturedProcess call({"gdbus", "call", "--session", "--dest", Platform::kPaneHostBundleID,
                                       "--object-path", Platform::kPaneHostObjectPath, "--method",
                                       "org.freedesktop.Application.Activate", "{}"});
    std::optional<int> status;
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return (status = call.waitForExit(0ms)).has_value() && activations == 1; }, 20s))
        << testing::PrintToString(call.lines());
    std::printf(
        "the host answered a D-Bus call %.1f ms after Check Now (gdbus's own start included)\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked).count());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << testing::PrintToString(call.lines());
    for (const char* sheet : {"mNetworkProblemPanel", "mWebsiteProblemPanel", "mNewVersionAvailablePanel",
                              "mNoUpdateAvailablePanel"})
        EXPECT_FALSE(mHost.mWindow.findChild<QWidget*>(sheet) &&
                     mHost.mWindow.findChild<QWidget*>(sheet)->isVisible())
            << sheet << ": the check had already ended";
}

// Ardour and mpv listed, under openbox: an extra button added and learned in the pane, given
// ctrl+z for both, types Control+z into whichever of them the user was in last.
class ExtraButtonEndToEndTest : public PaneEndToEndTest {
protected:
    ExtraButtonEndToEndTest() : PaneEndToEndTest({.windowManager = PrivateWindowManager::Kind::Openbox}) {}

    void SetUp() override
    {
        Platform::FilePreferenceStore store;
        ApplicationList::storeApplications(store, MainJobRig::listenerBundleIdentifier(),
                                           {{"Ardour", {}, {}}, {"mpv", {}, {}}});
        store.CFPreferencesSynchronize(MainJobRig::listenerBundleIdentifier());
        mArdour = StandinTarget::startAs(mScratch.path(), "ardour-8.12.0", "Ardour");
        mMpv = StandinTarget::startAs(mScratch.path(), "mpv", "mpv");
        PaneEndToEndTest::SetUp();
    }

    // As a user switches: through the taskbar; the listener has seen it once it says so.
    void use(const std::string& title, std::size_t times)
    {
        X11Screen screen;
        const auto window = screen.viewableWindowTitled(title);
        ASSERT_TRUE(window) << title;
        ASSERT_TRUE(screen.activateFromTaskbar(*window)) << title;
        ASSERT_TRUE(TestSupport::waitUntilWithEvents(
            [&] { return countInLog("the keys go to " + title) >= times; }, 10s))
            << listenerLog();
    }
    static void expectControlZ(StandinTarget& application)
    {
        const int z = TestSupport::xKeyCodeOf(XK_z);
        const auto press = application.waitForLine(
            [&](const std::string& line) { return isKeyPress(line) && keycodeOf(line) == z; });
        ASSERT_TRUE(press);
        EXPECT_EQ(modifierStateOf(*press) & kControlMask, kControlMask) << *press;
    }

    static constexpr long kControlMask = 0x4; // X's state bit
    std::unique_ptr<StandinTarget> mArdour, mMpv;
};

TEST_F(ExtraButtonEndToEndTest, ALearnedExtraButtonTypesControlZIntoTheApplicationInUse)
{
    pressStartCapturingTheListenerLog();
    ASSERT_TRUE(mRig.waitForSenderConnection(15s)) << listenerLog();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return status() == "Listener is running."; }, 10s));

    widget<QAbstractButton>("mAddExtraButton")->click();
    editCell("mExtraButtonsTable", 0, 0, "Undo");
    learn(0, {{0xF8}, {0xF0, 0x7D, 0x10, 0xF7}}, "mExtraButtonsTable");
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return messageText(0, "mExtraButtonsTable") == "F0 7D 10 F7"; }, 10s))
        << messageText(0, "mExtraButtonsTable").toStdString();
    editCell("mExtraButtonsTable", 0, 2, "ctrl+z");
    editCell("mExtraButtonsTable", 0, 3, "ctrl+z");
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return countInLog("extra button \"Undo\" <f07d10f7>: Ardour ctrl+z, mpv ctrl+z") > 0; }, 10s))
        << listenerLog();

    use("mpv", 1);
    mRig.sender().send({{0xF0, 0x7D, 0x10, 0xF7}});
    expectControlZ(*mMpv);
    use("Ardour", 1);
    mRig.sender().send({{0xF0, 0x7D, 0x10, 0xF7}});
    expectControlZ(*mArdour);
    EXPECT_FALSE(mRig.nextKeyEvent(0)) << "GarageBand, not listed, received a key";
}

} // namespace

int main(int argc, char** argv)
{
    // The pane's window stays off the X display, where the stand-in GarageBand holds the focus;
    // processes the pane starts get the real platform back.
    std::unique_ptr<QApplication> application;
    {
        const TestSupport::ScopedEnvironmentVariable offscreen("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
