// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The built listener checks for a new version at start, against a web site stand-in on loopback,
// and shows its alert on a private display under a window manager; a stand-in browser on
// xdg-open's path records what the workspace opens.
#include "LoopbackVersionServer.h"
#include "MainJobRig.h"
#include "ScopedEnvironmentVariable.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kAlertTitle = "^New version available\\.$";
constexpr const char* kProductPage = "http://www.plexwerk.com/rivadiveza/cuebolt/";

// Runs a tool to its end (ten seconds at most) and returns its output lines.
std::vector<std::string> run(const std::vector<std::string>& argv)
{
    TestSupport::CapturedProcess tool(argv);
    tool.waitForExit(10s);
    return tool.lines();
}

class UpdateAlertEndToEndTest : public testing::Test {
protected:
    UpdateAlertEndToEndTest()
    {
        // The stand-in browser goes first on the path that the listener inherits.
        fs::create_directories(mBin.path());
        std::ofstream(mBin.path() / "xdg-open")
            << "#!/bin/sh\necho \"$@\" >> '" << opened().string() << "'\n";
        fs::permissions(mBin.path() / "xdg-open", fs::perms::owner_all);
        mPath.emplace("PATH", mBin.path().string() + ":" + std::getenv("PATH"));
        mServer.publish("9.9");
    }

    fs::path opened() const { return mBin.path() / "opened"; }
    std::vector<std::string> openedURLs() const
    {
        std::vector<std::string> lines;
        std::ifstream file(opened());
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    // The visible alert's window, once there is one.
    std::string alertWindow()
    {
        std::string window;
        TestSupport::waitUntil(
            [&] {
                const auto found = run({"xdotool", "search", "--onlyvisible", "--name", kAlertTitle});
                if (!found.empty())
                    window = found.front();
                return !window.empty();
            },
            10s);
        return window;
    }
    bool alertGone()
    {
        return TestSupport::waitUntil(
            [] {
                return run({"xdotool", "search", "--onlyvisible", "--name", kAlertTitle}).empty();
            },
            10s);
    }
    void expectCleanExit(TestSupport::CapturedProcess& listener)
    {
        listener.signal(SIGTERM);
        const auto status = listener.waitForExit(15s);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }

    TestSupport::TemporaryDirectory mBin;
    std::optional<TestSupport::ScopedEnvironmentVariable> mPath;
    TestSupport::MainJobRig mRig;
    TestSupport::LoopbackVersionServer mServer; // after the rig: its route replaces the rig's
};

// The alert under a window manager, which honours (or not) its request to stay above.
class AlertUnderWindowManagerTest : public UpdateAlertEndToEndTest {
protected:
    TestSupport::PrivateWindowManager mWindowManager{TestSupport::PrivateWindowManager::Kind::Openbox};
};

TEST_F(AlertUnderWindowManagerTest, TheAlertFloatsAboveAndVisitWebPageOpensTheProductPage)
{
    auto& listener = mRig.startListener();
    ASSERT_TRUE(listener.waitForLine("autoCheckForUpdate: update available", 20s))
        << testing::PrintToString(listener.lines()) << "\nGarageBand processes holding the check back: "
        << testing::PrintToString(run({"pgrep", "-af", "GarageBand"}));
    const std::string window = alertWindow();
    ASSERT_FALSE(window.empty());
    const auto state = run({"xprop", "-id", window, "_NET_WM_STATE"});
    ASSERT_FALSE(state.empty());
    EXPECT_NE(state.front().find("_NET_WM_STATE_ABOVE"), std::string::npos) << state.front();

    run({"xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", "Return"});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !openedURLs().empty(); }, 10s));
    EXPECT_EQ(openedURLs(), std::vector<std::string>{kProductPage});
    EXPECT_TRUE(alertGone());
    expectCleanExit(listener);
}

TEST_F(AlertUnderWindowManagerTest, CancelOnlyClosesTheAlert)
{
    auto& listener = mRig.startListener();
    const std::string window = alertWindow();
    ASSERT_FALSE(window.empty()) << testing::PrintToString(listener.lines());

    run({"xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", "Escape"});
    EXPECT_TRUE(alertGone());
    expectCleanExit(listener);
    EXPECT_TRUE(openedURLs().empty());
}

TEST_F(UpdateAlertEndToEndTest, WhileGarageBandRunsNoCheckIsMade)
{
    mRig.startTarget();
    auto& listener = mRig.startListener();
    ASSERT_TRUE(listener.waitForLine("autoUpdateCheckThread starting", 20s))
        << testing::PrintToString(listener.lines());
    // The schedule's first evaluation follows its first line and runs to its end before the
    // listener quits, so a check would have logged its outcome by then.
    expectCleanExit(listener);
    EXPECT_EQ(listener.countLines("autoCheckForUpdate:"), 0u);
    EXPECT_TRUE(mServer.requests().empty());
}

// The read of a server that never answers would hold for 30 s; SIGTERM ends it at once.
TEST_F(UpdateAlertEndToEndTest, QuittingEndsAReadInProgress)
{
    mServer.neverAnswer();
    auto& listener = mRig.startListener();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !mServer.requests().empty(); }, 10s))
        << testing::PrintToString(listener.lines());
    listener.signal(SIGTERM);
    const auto status = listener.waitForExit(10s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(listener.countLines("update available"), 0u);
}

// A proxy whose connects never complete holds the start-up check in its reachability test (the
// settings are fresh: no date of a last check); the quit request still ends the listener at once.
TEST_F(UpdateAlertEndToEndTest, AQuitRequestEndsTheListenerWhileTheProxyConnectHangs)
{
    mServer.stallConnects();
    auto& listener = mRig.startListener();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mServer.waitingConnects() == 1; }, 20s))
        << testing::PrintToString(listener.lines());
    const auto requested = std::chrono::steady_clock::now();
    TestSupport::ChildProcess quit(
        {"gdbus", "emit", "--session", "--object-path", "/com/plexwerk/DistributedNotificationCenter",
         "--signal", "com.plexwerk.DistributedNotificationCenter.Notification",
         "Cuebolt listener quit request", TestSupport::MainJobRig::listenerBundleIdentifier(), "@a{sv} {}"});
    const auto status = listener.waitForExit(10s); // a bound for "it did not hang", not a measure
    ASSERT_TRUE(status) << "no exit after the quit request: " << testing::PrintToString(listener.lines());
    std::printf(
        "the listener exited %.1f ms after the quit request was sent\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requested).count());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(listener.countLines("autoCheckForUpdate:"), 0u);
}

} // namespace
