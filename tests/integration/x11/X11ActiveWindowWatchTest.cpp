// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11ActiveWindowWatch.h"
#include "ActiveWindowReports.h"
#include "CapturingLog.h"
#include "StandinTarget.h"
#include "WaitUntil.h"
#include "X11Screen.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <string>

namespace {

using Platform::ActiveWindowOwner;
using TestSupport::PrivateWindowManager;
using TestSupport::StandinTarget;

// The watch, with its events read on this thread as the listener's main thread reads them, and
// what it reported.
class WatchedDisplay {
public:
    WatchedDisplay()
    {
        watch.watchActiveWindow([this, record = reports.handler()](const ActiveWindowOwner& owner) {
            // After the first call, which comes at once, only events make one.
            mReportsOutsideEvents += mWatching && !mReadingEvents;
            record(owner);
        });
        mWatching = true;
    }

    bool waitForOwner(const ActiveWindowOwner& owner)
    {
        return reports.waitForOwner(owner, [this] { readEvents(); });
    }
    bool waitForCount(std::size_t count)
    {
        return reports.waitForCount(count, [this] { readEvents(); });
    }
    int reportsOutsideEvents() const { return mReportsOutsideEvents; }

    // Reads what has arrived, or what arrives within a moment.
    void readEvents()
    {
        pollfd readable{watch.fileDescriptor(), POLLIN, 0};
        poll(&readable, 1, 100);
        mReadingEvents = true;
        watch.processPendingEvents();
        mReadingEvents = false;
    }

    Platform::X11ActiveWindowWatch watch;
    TestSupport::ActiveWindowReports reports;

private:
    bool mWatching = false;
    bool mReadingEvents = false;
    int mReportsOutsideEvents = 0;
};

// A top-level window whose client names no process (no _NET_WM_PID), with a WM_CLASS.
class WindowWithoutPid {
public:
    WindowWithoutPid(const X11Test::Connection& connection, const std::string& instance,
                     const std::string& title)
        : mConnection(connection), mWindow(xcb_generate_id(connection.get()))
    {
        xcb_connection_t* c = connection.get();
        xcb_create_window(c, XCB_COPY_FROM_PARENT, mWindow, connection.root(), 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::string names = instance + '\0' + "Bare" + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            std::uint32_t(names.size()), names.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, mWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::uint32_t(title.size()), title.data());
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
    TestSupport::PrivateXServer mServer;
};

// Two stand-ins ("First", then "Second", which takes the focus) under openbox. A stand-in's
// WM_CLASS instance is its title.
class UnderOpenbox : public X11ActiveWindowWatchTest {
protected:
    PrivateWindowManager mWindowManager{PrivateWindowManager::Kind::Openbox};
    X11Screen mScreen;
    StandinTarget mFirst{StandinTarget::builtPath(), {"--title", "First"}};
    StandinTarget mSecond{StandinTarget::builtPath(), {"--title", "Second"}};
    const ActiveWindowOwner mFirstOwner{mFirst.pid(), "First"};
    const ActiveWindowOwner mSecondOwner{mSecond.pid(), "Second"};
    const X11Screen::Window mFirstWindow = *mScreen.viewableWindowTitled("First");
    const X11Screen::Window mSecondWindow = *mScreen.viewableWindowTitled("Second");
};

TEST_F(UnderOpenbox, ReportsTheActiveWindowAtOnceThenEachChangeOnceFromItsEvents)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mScreen.activeWindow() == mSecondWindow; }));
    WatchedDisplay display;
    ASSERT_EQ(display.reports.owners(), std::vector{mSecondOwner});

    ASSERT_TRUE(mScreen.activateFromTaskbar(mFirstWindow));
    ASSERT_TRUE(display.waitForOwner(mFirstOwner));
    // Asked again for the window that is active already, then for the other one: only the change
    // is reported.
    ASSERT_TRUE(mScreen.activateFromTaskbar(mFirstWindow));
    ASSERT_TRUE(mScreen.activateFromTaskbar(mSecondWindow));
    ASSERT_TRUE(display.waitForOwner(mSecondOwner));

    EXPECT_EQ(display.reports.owners(), (std::vector{mSecondOwner, mFirstOwner, mSecondOwner}));
    EXPECT_EQ(display.reportsOutsideEvents(), 0);
}

TEST_F(UnderOpenbox, AWindowWhoseClientNamesNoProcessIsReportedByItsClassAlone)
{
    WatchedDisplay display;
    X11Test::Connection connection;
    const WindowWithoutPid bare(connection, "bare-tool", "Toolbox");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mScreen.viewableWindowTitled("Toolbox"); }));
    ASSERT_TRUE(mScreen.activateFromTaskbar(bare.window()));
    EXPECT_TRUE(display.waitForOwner({0, "bare-tool"}));
}

// Some window managers write the property again at every focus event. openbox writes None between
// two windows, so a move between two windows of one owner is no repeat there.
TEST_F(UnderOpenbox, TheActiveWindowNamedAgainIsNotReportedAgain)
{
    ASSERT_TRUE(TestSupport::waitUntil([&] { return mScreen.activeWindow() == mSecondWindow; }));
    WatchedDisplay display;
    X11Test::Connection connection;
    connection.setProperty32(connection.root(), connection.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW,
                             {std::uint32_t(mSecondWindow)});
    display.readEvents();
    ASSERT_TRUE(mScreen.activateFromTaskbar(mFirstWindow));
    ASSERT_TRUE(display.waitForOwner(mFirstOwner));
    EXPECT_EQ(display.reports.owners(), (std::vector{mSecondOwner, mFirstOwner}));
}

TEST_F(UnderOpenbox, ClosingTheActiveWindowReportsTheOneActivatedNext)
{
    WatchedDisplay display;
    ASSERT_EQ(display.reports.owners(), std::vector{mSecondOwner});
    mSecond.process().terminate();
    EXPECT_TRUE(display.waitForOwner(mFirstOwner));
}

// openbox leaves _NET_ACTIVE_WINDOW naming the last window after it closed.
TEST_F(UnderOpenbox, ClosingTheLastWindowReportsNone)
{
    WatchedDisplay display;
    ASSERT_EQ(display.reports.owners(), std::vector{mSecondOwner});
    mFirst.process().terminate(); // not active: changes nothing
    mSecond.process().terminate();
    ASSERT_TRUE(display.waitForCount(2));
    EXPECT_EQ(display.reports.owners(), (std::vector{mSecondOwner, ActiveWindowOwner{}}));
}

// Focus changes between top-level windows reach no window of the watch's.
TEST_F(X11ActiveWindowWatchTest, WithoutAWindowManagerReportsNoneAndSaysSoOnceUntilOneStarts)
{
    StandinTarget focused; // holds the input focus
    Doubles::CapturingLog log;
    WatchedDisplay display;
    EXPECT_EQ(display.reports.owners(), std::vector{ActiveWindowOwner{}});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("_NET_ACTIVE_WINDOW"), std::string::npos) << log.lines()[0];

    const PrivateWindowManager openbox(PrivateWindowManager::Kind::Openbox);
    StandinTarget later(StandinTarget::builtPath(), {"--title", "Later"}); // openbox makes it active
    EXPECT_TRUE(display.waitForOwner({later.pid(), "Later"}));
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
