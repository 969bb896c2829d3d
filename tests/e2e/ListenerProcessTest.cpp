// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The built listener as a process, on a private session bus, without a display or a MIDI server.
#include "E2EEnvironment.h"

#include "DefaultMappings.h"

#include "Platform/PropertyList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>

using namespace E2E;

namespace {

class ListenerProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sEnvironment = std::make_unique<TestSupport::ScopedEnvironment>();
        sEnvironment->set("DISPLAY", std::nullopt);
        sEnvironment->set("QT_QPA_PLATFORM", "offscreen");
        // No JACK server answers under this name, and there is no ALSA sequencer here: no MIDI.
        sEnvironment->set("JACK_DEFAULT_SERVER", "cuebolt-e2e-no-such-server");
        sEnvironment->set("JACK_NO_START_SERVER", "1");
        sBus = std::make_unique<TestSupport::PrivateSessionBus>();
    }
    static void TearDownTestSuite()
    {
        sBus.reset();
        sEnvironment.reset();
    }

    ScratchHome mHome;
    static inline std::unique_ptr<TestSupport::ScopedEnvironment> sEnvironment;
    static std::unique_ptr<TestSupport::PrivateSessionBus> sBus;
};

std::unique_ptr<TestSupport::PrivateSessionBus> ListenerProcessTest::sBus;

TEST_F(ListenerProcessTest, StartsWritesTheDefaultsAndShutsDownOnSIGTERM)
{
    auto listener = startListener();
    ASSERT_TRUE(listener->waitForLine("CueboltListener " + kVersion + " has started up.", 15s))
        << testing::PrintToString(listener->lines());

    const auto stored = Platform::readPropertyListFile(mHome.preferencesFile(kListenerID));
    ASSERT_TRUE(stored);
    const auto* domain = stored->getIf<Platform::PlistDictionary>();
    ASSERT_TRUE(domain);
    EXPECT_EQ(domain->at("default mappings"), Platform::PlistValue(DefaultMappings::records()));
    EXPECT_EQ(listener->countLines("{function = \"transport-"), 6u);
    // Without a JACK server or a sequencer our lines say so; the libraries' own stay out of the log.
    EXPECT_EQ(listener->countLines("cannot reach the JACK server"), 1u);
    EXPECT_EQ(listener->countLines("Cannot connect to server"), 0u);
    EXPECT_EQ(listener->countLines("cannot open the ALSA sequencer"), 1u);
    EXPECT_EQ(listener->countLines("ALSA lib "), 0u);

    listener->signal(SIGTERM);
    const auto status = listener->waitForExit(15s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_TRUE(listener->waitForLine("Cuebolt " + kVersion + " is shutting down.", 1s));
}

TEST_F(ListenerProcessTest, SIGINTTakesTheSameNormalPath)
{
    auto listener = startListener();
    ASSERT_TRUE(listener->waitForLine("has started up.", 15s));
    listener->signal(SIGINT);
    const auto status = listener->waitForExit(15s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(listener->countLines("is shutting down."), 1u);
}

// However the listener ends, the pane hears "Cuebolt listener quitting" and the log says so.
TEST_F(ListenerProcessTest, EveryEndIsAnnouncedOnTheBusAndLogged)
{
    enum class End { sigterm, sighup, xServerGone };
    for (const auto& [name, end] : std::vector<std::pair<const char*, End>>{
             {"SIGTERM", End::sigterm}, {"SIGHUP", End::sighup}, {"X server gone", End::xServerGone}}) {
        auto display = std::make_unique<TestSupport::PrivateXServer>();
        TestSupport::CapturedProcess monitor(
            {"dbus-monitor", "--session",
             "type='signal',interface='com.plexwerk.DistributedNotificationCenter'"});
        ASSERT_TRUE(monitor.waitForLine("NameAcquired", 15s)) << name;
        auto listener = startListener();
        ASSERT_TRUE(listener->waitForLine("has started up.", 15s))
            << name << testing::PrintToString(listener->lines());

        if (end == End::xServerGone)
            display.reset();
        else
            listener->signal(end == End::sigterm ? SIGTERM : SIGHUP);
        const auto status = listener->waitForExit(15s);
        ASSERT_TRUE(status) << name;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << name << ": " << *status;
        EXPECT_EQ(listener->countLines("Cuebolt " + kVersion + " is shutting down."), 1u) << name;
        EXPECT_TRUE(monitor.waitForLine("Cuebolt listener quitting", 15s)) << name;
    }
}

// A settings path that never ends, blocks or is no file: one line, the listener runs and quits on request.
TEST_F(ListenerProcessTest, APreferencePathThatIsNoReadableFileLeavesTheListenerResponsive)
{
    const fs::path path = mHome.preferencesFile(kListenerID);
    const std::vector<std::tuple<const char*, std::function<void()>, std::string>> cases = {
        {"symbolic link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); },
         "is not a regular file"},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "is not a regular file"},
        {"directory", [&] { fs::create_directory(path); }, "is not a regular file"},
        {"64 MiB file",
         [&] {
             std::ofstream{path};
             fs::resize_file(path, 64 * 1024 * 1024);
         },
         "is larger than 8 MiB"},
    };
    for (const auto& [name, make, line] : cases) {
        fs::remove_all(path.parent_path());
        fs::create_directories(path.parent_path());
        make();
        const auto type = fs::symlink_status(path).type();

        auto listener = startListener();
        ASSERT_TRUE(listener->waitForLine("has started up.", 15s))
            << name << testing::PrintToString(listener->lines());
        EXPECT_TRUE(listener->waitForLine(path.string() + " " + line, 1s)) << name;
        TestSupport::ChildProcess quit({"gdbus", "emit", "--session", "--object-path",
                                        "/com/plexwerk/DistributedNotificationCenter", "--signal",
                                        "com.plexwerk.DistributedNotificationCenter.Notification",
                                        "Cuebolt listener quit request", kListenerID, "@a{sv} {}"});
        const auto status = listener->waitForExit(15s);
        ASSERT_TRUE(status) << name << ": no exit after the quit request";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << name;
        if (line == "is not a regular file") {
            EXPECT_EQ(fs::symlink_status(path).type(), type) << name << ": left as it was";
        }
    }
}

TEST_F(ListenerProcessTest, ADamagedPreferenceFileIsKeptAsideAndTheDefaultsWritten)
{
    fs::create_directories(mHome.preferencesFile(kListenerID).parent_path());
    {
        std::ofstream(mHome.preferencesFile(kListenerID)) << "<plist><dict><key>default mappings";
    }

    auto listener = startListener();
    ASSERT_TRUE(listener->waitForLine("has started up.", 15s)) << testing::PrintToString(listener->lines());
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(mHome.preferencesFile(kListenerID).parent_path()))
        kept += entry.path().filename().string().find(".damaged") != std::string::npos;
    EXPECT_EQ(kept, 1u);
    EXPECT_TRUE(Platform::readPropertyListFile(mHome.preferencesFile(kListenerID)));
    listener->signal(SIGTERM);
    EXPECT_TRUE(listener->waitForExit(15s));
}

} // namespace
