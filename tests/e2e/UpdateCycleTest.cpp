// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The update cycle as a user meets it, on a private X server and session bus, with a window
// manager and without one: a newer pane installed over the one the host shows, the restart sheet
// on top, the listener restarted from the new bundle, Panecycler quitting the host and reopening
// the pane in a new one.
#include "CapturedProcess.h"
#include "PrivateServers.h"
#include "TemporaryDirectory.h"
#include "X11Screen.h"

#include "Platform/PropertyList.h"
#include "QtWaitUntil.h"
#include "ScopedEnvironmentVariable.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kHostBusName = "com.apple.systempreferences";
constexpr const char* kSheetTitle = "Cuebolt Update";
constexpr const char* kNewVersion = "9.9";

std::optional<uint> hostPid()
{
    const auto reply = QDBusConnection::sessionBus().interface()->servicePid(kHostBusName);
    return reply.isValid() ? std::optional(reply.value()) : std::nullopt;
}

QDBusMessage openInHost(const fs::path& pane)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kHostBusName, "/com/apple/systempreferences",
                                                       "org.freedesktop.Application", "Open");
    call << QStringList{QUrl::fromLocalFile(QString::fromStdString(pane.string())).toString()}
         << QVariantMap();
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

void setBundleVersion(const fs::path& bundle, const std::string& version)
{
    const fs::path file = bundle / "Contents" / "Info.plist";
    auto info = *Platform::readPropertyListFile(file)->getIf<Platform::PlistDictionary>();
    info["CFBundleVersion"] = version;
    const auto bytes = Platform::serializePropertyList(info, Platform::PlistFormat::Xml);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class UpdateCycleTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        mEnvironment.set("XDG_CONFIG_HOME", (mScratch.path() / "config").string());
        mEnvironment.set("QT_QPA_PLATFORM", "xcb");
        if (GetParam())
            mWindowManager = std::make_unique<TestSupport::PrivateWindowManager>(
                TestSupport::PrivateWindowManager::Kind::Openbox);
        ASSERT_TRUE(mScreen.usable());
        // An installed copy of the bundles, so that an update can be installed over it.
        for (const char* bundle : {"Cuebolt.prefPane", "System Preferences.app"})
            fs::copy(fs::path(CUEBOLT_BUNDLES_DIR) / bundle, mScratch.path() / bundle,
                     fs::copy_options::recursive);
    }

    void TearDown() override
    {
        // Everything this test started ends through the session bus: the host and the listener.
        if (hostPid())
            QDBusConnection::sessionBus().call(
                QDBusMessage::createMethodCall(kHostBusName, "/com/apple/systempreferences",
                                               "org.freedesktop.Application", "ActivateAction")
                << QString("quit") << QVariant::fromValue(QVariantList()) << QVariantMap());
        QDBusConnection::sessionBus().send(
            QDBusMessage::createSignal("/com/plexwerk/DistributedNotificationCenter",
                                       "com.plexwerk.DistributedNotificationCenter", "Notification")
            << QString("Cuebolt listener quit request") << QString("com.plexwerk.cueboltlistener")
            << QVariantMap());
        if (mHost) {
            EXPECT_TRUE(
                TestSupport::waitUntilWithEvents([&] { return !hostPid() && listenerStopped(); }, 15s))
                << output();
        }
        mHost.reset();
    }

    bool listenerStopped() const
    {
        return !mHost || mHost->countLines("is shutting down.") >= mHost->countLines("has started up.");
    }

    std::string output() const
    {
        std::string text;
        for (const auto& line : mHost->lines())
            text += line + '\n';
        return text;
    }

    fs::path pane() const { return mScratch.path() / "Cuebolt.prefPane"; }

    TestSupport::TemporaryDirectory mScratch;
    TestSupport::ScopedEnvironment mEnvironment;
    TestSupport::PrivateXServer mDisplay;
    X11Screen mScreen;
    std::unique_ptr<TestSupport::PrivateWindowManager> mWindowManager;
    std::unique_ptr<TestSupport::CapturedProcess> mHost; // its output also gathers what it starts
};

TEST_P(UpdateCycleTest, NewerPaneOnDiskIsRestartedAndReopened)
{
    mHost = std::make_unique<TestSupport::CapturedProcess>(std::vector<std::string>{
        (mScratch.path() / "System Preferences.app/Contents/MacOS/System Preferences").string(),
        pane().string()});
    ASSERT_TRUE(mHost->waitForLine("Cuebolt.prefPane version " CUEBOLT_VERSION " did load", 20s)) << output();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([] { return hostPid().has_value(); }, 10s));
    const uint firstHost = *hostPid();
    EXPECT_FALSE(mScreen.viewableWindowTitled(kSheetTitle));

    // An update installed over the shown pane; the host opens it again.
    setBundleVersion(pane(), kNewVersion);
    setBundleVersion(pane() / "Contents/Resources/CueboltListener.app", kNewVersion);
    ASSERT_EQ(openInHost(TEST_PANE_BUNDLE).type(), QDBusMessage::ReplyMessage);
    ASSERT_EQ(openInHost(pane()).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(mHost->waitForLine(std::string("Cuebolt.prefPane version ") + kNewVersion + " did load", 20s))
        << output();

    std::optional<unsigned long> sheet;
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return (sheet = mScreen.viewableWindowTitled(kSheetTitle)).has_value(); }, 10s));
    // The host shows the reopened pane in its window again, a moment after the sheet on a busy machine.
    std::optional<unsigned long> hostWindow;
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return (hostWindow = mScreen.viewableWindowTitled("Cuebolt")).has_value(); }, 10s));
    // The sheet must stay above the window it blocks, also after the host raised that window.
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return mScreen.stackingPosition(*sheet) > mScreen.stackingPosition(*hostWindow); }, 5s))
        << "the restart sheet lies under the host's window";

    // The sheet's default button, pressed from the keyboard once the sheet holds it.
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return mScreen.holdsInputFocus(*sheet); }, 5s))
        << "the restart sheet has no focus";
    TestSupport::ChildProcess press({"xdotool", "key", "--clearmodifiers", "Return"});
    ASSERT_TRUE(press.waitForExit(10000));

    ASSERT_TRUE(mHost->waitForLine(std::string("CueboltListener ") + kNewVersion + " has started up.", 20s))
        << output();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return hostPid() && *hostPid() != firstHost; }, 20s))
        << output();
    const std::string loadedNew = std::string("Cuebolt.prefPane version ") + kNewVersion + " did load";
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return mHost->countLines(loadedNew) == 2; }, 20s))
        << output();
    EXPECT_TRUE(mHost->waitForExit(5s)) << "the first host has ended";
    EXPECT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return mScreen.viewableWindowTitled("Cuebolt").has_value(); }, 10s));
    EXPECT_FALSE(mScreen.viewableWindowTitled(kSheetTitle)) << "the new host shows no sheet";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, UpdateCycleTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnderOpenbox" : "WithoutWindowManager";
                         });

} // namespace

int main(int argc, char** argv)
{
    TestSupport::PrivateSessionBus bus; // Qt keeps its session-bus connection for the process's life
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
