// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11ActiveWindowWatch.h"
#include "CapturingLog.h"
#include "StandinTarget.h"
#include "WaitUntil.h"
#include "X11Screen.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Platform {
void PrintTo(const ActiveWindowOwner& owner, std::ostream* out)
{
    *out << "{pid " << owner.pid << ", \"" << owner.appId << "\"}";
}
} // namespace Platform

namespace {

using namespace std::chrono_literals;
using Platform::ActiveWindowOwner;
using TestSupport::PrivateWindowManager;
using TestSupport::StandinTarget;

// The watch, its events read on this thread as the listener's main thread reads them, and every
// owner it reported, with whether it came while the events were being read.
class WatchedDisplay {
public:
    struct Report {
        ActiveWindowOwner owner;
        bool fromEvents;
    };

    WatchedDisplay()
    {
        watch.watchActiveWindow(
            [this](const ActiveWindowOwner& owner) { reports.push_back({owner, mReadingEvents}); });
    }

    // Reads the events until the watch has reported count owners in all.
    bool waitForReports(std::size_t count)
    {
        return readEventsUntil([&] { return reports.size() >= count; });
    }
    // Reads the events until the watch has reported owner last.
    bool waitForOwner(const ActiveWindowOwner& owner)
    {
        return readEventsUntil([&] { return !reports.empty() && reports.back().owner == owner; });
    }

    Platform::X11ActiveWindowWatch watch;
    std::vector<Report> reports;

private:
    bool readEventsUntil(const std::function<bool()>& condition)
    {
        return TestSupport::waitUntil(condition, 5s, [&] {
            pollfd readable{watch.fileDescriptor(), POLLIN, 0};
            poll(&readable, 1, 100);
            mReadingEvents = true;
            watch.processPendingEvents();
            mReadingEvents = false;
        });
    }

    bool mReadingEvents = false;
};

// A top-level window whose client names no process (no _NET_WM_PID), with a WM_CLASS.
class WindowWithoutPid {
public:
    WindowWithoutPid(const X11Test::Connection& connection, const std::string& instance)
        : mConnection(connection), mWindow(xcb_generate_id(connection.get()))
    {
        xcb_connection_t* c = connection.get();
        xcb_create_window(c, XCB_COPY_FROM_PARENT, mWindow, connection.root(), 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string names = instance + '\0' + "Bare" + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            std::uint32_t(names.size()), names.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::uint32_t(instance.size()), instance.data());
        xcb_map_window(c, mWindow);
        connection.sync();
    }
    ~WindowWithoutPid()
    {
        xcb_destroy_window(mConnection.get(), mWindow);
        mConnection.sync();
    }

    xcb_window_t window() const { return mWindow; }

private:
    const X11Test::Connection& mConnection;
    xcb_window_t mWindow;
};

class X11ActiveWindowWatchTest : public testing::Test {
protected:
    // The stand-in's WM_CLASS instance is its title.
    static ActiveWindowOwner ownerOf(StandinTarget& target, const std::string& title)
    {
        return {target.pid(), title};
    }

    TestSupport::PrivateXServer mServer;
};

class UnderOpenbox : public X11ActiveWindowWatchTest {
protected:
    PrivateWindowManager mWindowManager{PrivateWindowManager::Kind::Openbox};
    X11Screen mScreen;
    StandinTarget mFirst{StandinTarget::builtPath(), {"--title", "First"}};
    StandinTarget mSecond{StandinTarget::builtPath(), {"--title", "Second"}}; // started last: active
    X11Screen::Window mFirstWindow = *mScreen.viewableWindowTitled("First");
    X11Screen::Window mSecondWindow = *mScreen.viewableWindowTitled("Second");
};

TEST_F(UnderOpenbox, ReportsTheActiveWindowAtOnceThenEachChangeOnceFromItsEvents)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mScreen.activeWindow() == mSecondWindow; }));
    WatchedDisplay display;
    ASSERT_EQ(display.reports.size(), 1u);
    EXPECT_EQ(display.reports[0].owner, ownerOf(mSecond, "Second"));

    ASSERT_TRUE(mScreen.activateFromTaskbar(mFirstWindow));
    ASSERT_TRUE(display.waitForReports(2));
    EXPECT_EQ(display.reports[1].owner, ownerOf(mFirst, "First"));

    // Asked again for the window that is active already, then for the other one: only the change
    // is reported.
    ASSERT_TRUE(mScreen.activateFromTaskbar(mFirstWindow));
    ASSERT_TRUE(mScreen.activateFromTaskbar(mSecondWindow));
    ASSERT_TRUE(display.waitForReports(3));
    EXPECT_EQ(display.reports[2].owner, ownerOf(mSecond, "Second"));

    for (std::size_t i = 1; i < display.reports.size(); ++i)
        EXPECT_TRUE(display.reports[i].fromEvents) << "report " << i << " came from elsewhere";
    EXPECT_EQ(display.reports.size(), 3u);
}

TEST_F(UnderOpenbox, AWindowWhoseClientNamesNoProcessIsReportedByItsClassAlone)
{
    WatchedDisplay display;
    X11Test::Connection connection;
    WindowWithoutPid bare(connection, "bare-tool");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mScreen.viewableWindowTitled("bare-tool"); }));
    ASSERT_TRUE(mScreen.activateFromTaskbar(bare.window()));
    ASSERT_TRUE(display.waitForOwner({0, "bare-tool"}));
    EXPECT_EQ(display.reports.size(), 2u);
}

TEST_F(UnderOpenbox, ClosingTheActiveWindowReportsTheOneActivatedNext)
{
    WatchedDisplay display;
    ASSERT_EQ(display.reports.size(), 1u);
    ASSERT_EQ(display.reports[0].owner, ownerOf(mSecond, "Second"));
    mSecond.process().terminate();
    EXPECT_TRUE(display.waitForOwner(ownerOf(mFirst, "First")));
}

// openbox leaves _NET_ACTIVE_WINDOW naming the last window after it closed.
TEST_F(UnderOpenbox, ClosingTheLastWindowReportsNone)
{
    WatchedDisplay display;
    ASSERT_EQ(display.reports.size(), 1u);
    ASSERT_EQ(display.reports[0].owner, ownerOf(mSecond, "Second"));
    mFirst.process().terminate(); // not active: changes nothing
    mSecond.process().terminate();
    ASSERT_TRUE(display.waitForReports(2));
    EXPECT_TRUE(display.reports[1].owner.none()) << testing::PrintToString(display.reports[1].owner);
}

TEST_F(X11ActiveWindowWatchTest, WithoutAWindowManagerReportsNoneAndSaysSoOnce)
{
    StandinTarget focused; // holds the input focus, which no event on the root follows
    Doubles::CapturingLog log;
    WatchedDisplay display;
    ASSERT_EQ(display.reports.size(), 1u);
    EXPECT_TRUE(display.reports[0].owner.none()) << testing::PrintToString(display.reports[0].owner);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("_NET_ACTIVE_WINDOW"), std::string::npos) << log.lines()[0];
}

} // namespace
