// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11WindowActivator.h"
#include "CapturingLog.h"
#include "StandinTarget.h"
#include "WaitUntil.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Platform;
using TestSupport::StandinTarget;

class X11WindowActivatorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sServer = std::make_unique<TestSupport::PrivateXServer>(); }
    static void TearDownTestSuite() { sServer.reset(); }

    bool focusMovesTo(pid_t pid)
    {
        return TestSupport::waitUntil([&] { return mConnection.focusedPid() == pid; });
    }

    static inline std::unique_ptr<TestSupport::PrivateXServer> sServer;
    X11Test::Connection mConnection;
    StandinTarget mFirst;
    const std::string mSecondName = "Text Editor";
    StandinTarget mSecond{StandinTarget::builtPath(),
                          {"--title", mSecondName}}; // started last: has the focus
    X11WindowActivator mActivator;
    X11Test::EventPump mActivatorEvents{mActivator};
};

TEST_F(X11WindowActivatorTest, GivesTheProcessWindowTheFocus)
{
    ASSERT_EQ(mConnection.focusedPid(), mSecond.pid());
    EXPECT_TRUE(mActivator.activateWindowOfProcess(mFirst.pid()));
    EXPECT_TRUE(focusMovesTo(mFirst.pid()));
    EXPECT_TRUE(mActivator.activateWindowOfProcess(mSecond.pid()));
    EXPECT_TRUE(focusMovesTo(mSecond.pid()));
}

TEST_F(X11WindowActivatorTest, ProcessWithoutWindowIsNotActivated)
{
    Doubles::CapturingLog log;
    EXPECT_FALSE(mActivator.activateWindowOfProcess(getpid()));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(mConnection.focusedPid(), mSecond.pid());
}

// Hydrogen runs as a windowless parent and a child whose mixer is mapped before its main window.
TEST_F(X11WindowActivatorTest, AnApplicationOfSeveralProcessesHasItsMainWindowActivated)
{
    StandinTarget application{StandinTarget::builtPath(),
                              {"--title", "Hydrogen", "--windowless-parent", "--mixer"}};
    const pid_t parent = application.pid();
    pid_t child = 0;
    std::ifstream("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children") >>
        child;
    ASSERT_GT(child, 0);
    ASSERT_TRUE(mActivator.activateWindowOfProcess(mSecond.pid()));
    ASSERT_TRUE(focusMovesTo(mSecond.pid()));

    EXPECT_TRUE(mActivator.activateMainWindowOfProcesses({parent, child}));
    ASSERT_TRUE(focusMovesTo(child));
    auto* geometry = xcb_get_geometry_reply(
        mConnection.get(), xcb_get_geometry(mConnection.get(), mConnection.focusWindow()), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(geometry->width, 320) << "the mixer (160 wide) took the focus";
    std::free(geometry);
}

TEST_F(X11WindowActivatorTest, TakesTheFocusBackAfterSomeoneElseTookIt)
{
    ASSERT_TRUE(mActivator.activateWindowOfProcess(mFirst.pid()));
    ASSERT_TRUE(focusMovesTo(mFirst.pid()));
    EXPECT_TRUE(mActivator.activateWindowOfProcess(mFirst.pid())) << "already active";

    xcb_set_input_focus(mConnection.get(), XCB_INPUT_FOCUS_PARENT, mConnection.windowOf(mSecond.pid()),
                        XCB_CURRENT_TIME);
    mConnection.sync();
    ASSERT_EQ(mConnection.focusedPid(), mSecond.pid());

    // The focus change reaches the activator as an event; until then it may think it is done.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        mActivator.activateWindowOfProcess(mFirst.pid());
        return mConnection.focusedPid() == mFirst.pid();
    }));
}

TEST_F(X11WindowActivatorTest, ForgetsAWindowThatWentAway)
{
    ASSERT_TRUE(mActivator.activateWindowOfProcess(mFirst.pid()));
    const pid_t gone = mFirst.pid();
    mFirst.process().terminate();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !mActivator.activateWindowOfProcess(gone); }));
}

TEST_F(X11WindowActivatorTest, ConcurrentCallersAllSucceed)
{
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                if (!mActivator.activateWindowOfProcess((t + i) % 2 ? mFirst.pid() : mSecond.pid()))
                    ++failures;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
}

// Stands in for an EWMH window manager: announces _NET_ACTIVE_WINDOW, lists the given clients and
// records activation requests. It performs each one after a delay, as real window managers do
// (they answer from their own event loop), or refuses them all.
class FakeWindowManager {
public:
    struct Request {
        xcb_window_t window;
        std::uint32_t source;
        std::uint32_t time;
    };
    struct Behaviour {
        std::chrono::milliseconds delay{0};
        bool refuses = false;
    };

    explicit FakeWindowManager(const std::vector<xcb_window_t>& clients)
        : FakeWindowManager(clients, Behaviour{})
    {
    }
    FakeWindowManager(const std::vector<xcb_window_t>& clients, Behaviour behaviour)
        : mBehaviour(behaviour), mStop(eventfd(0, EFD_CLOEXEC)),
          mActiveWindow(mConnection.atom("_NET_ACTIVE_WINDOW"))
    {
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(mConnection.get(), mConnection.root(), XCB_CW_EVENT_MASK, &events);
        setClients(clients);
        mConnection.setProperty32(mConnection.root(), mConnection.atom("_NET_SUPPORTED"), XCB_ATOM_ATOM,
                                  {mActiveWindow});
        mThread = std::thread([this] { run(); });
    }
    ~FakeWindowManager()
    {
        const std::uint64_t one = 1;
        (void)!write(mStop, &one, sizeof one);
        mThread.join();
        close(mStop);
        xcb_delete_property(mConnection.get(), mConnection.root(), mConnection.atom("_NET_SUPPORTED"));
        xcb_delete_property(mConnection.get(), mConnection.root(), mConnection.atom("_NET_CLIENT_LIST"));
        mConnection.sync();
    }

    void setClients(const std::vector<xcb_window_t>& clients)
    {
        mConnection.setProperty32(mConnection.root(), mConnection.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW,
                                  clients);
    }

    std::vector<Request> requests() const
    {
        std::lock_guard lock(mMutex);
        return mRequests;
    }

private:
    using Clock = std::chrono::steady_clock;

    void run()
    {
        pollfd fds[] = {{xcb_get_file_descriptor(mConnection.get()), POLLIN, 0}, {mStop, POLLIN, 0}};
        while (!fds[1].revents) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection.get())) {
                if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE)
                    handle(*reinterpret_cast<xcb_client_message_event_t*>(event));
                std::free(event);
            }
            int timeout = -1;
            if (mDue) {
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(mDue->second - Clock::now());
                if (left.count() <= 0) {
                    focus(mDue->first);
                    mDue.reset();
                    continue;
                }
                timeout = int(left.count());
            }
            poll(fds, 2, timeout);
        }
    }

    void handle(const xcb_client_message_event_t& message)
    {
        if (message.type != mActiveWindow)
            return;
        {
            std::lock_guard lock(mMutex);
            mRequests.push_back({message.window, message.data.data32[0], message.data.data32[1]});
        }
        if (!mBehaviour.refuses)
            mDue = {message.window, Clock::now() + mBehaviour.delay};
    }

    void focus(xcb_window_t window)
    {
        xcb_set_input_focus(mConnection.get(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        mConnection.setProperty32(mConnection.root(), mActiveWindow, XCB_ATOM_WINDOW, {window});
    }

    const Behaviour mBehaviour;
    X11Test::Connection mConnection;
    int mStop;
    xcb_atom_t mActiveWindow;
    mutable std::mutex mMutex;
    std::vector<Request> mRequests;
    std::optional<std::pair<xcb_window_t, Clock::time_point>> mDue;
    std::thread mThread;
};

TEST_F(X11WindowActivatorTest, AsksTheWindowManagerWhenItOffersActivation)
{
    const xcb_window_t first = mConnection.windowOf(mFirst.pid());
    const xcb_window_t second = mConnection.windowOf(mSecond.pid());
    FakeWindowManager windowManager({first});
    EXPECT_FALSE(mActivator.activateWindowOfProcess(mSecond.pid())) << "not among the managed clients";

    windowManager.setClients({first, second});
    ASSERT_TRUE(mActivator.activateWindowOfProcess(mFirst.pid()));
    ASSERT_TRUE(focusMovesTo(mFirst.pid()));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return mConnection.property32(mConnection.root(), mConnection.atom("_NET_ACTIVE_WINDOW"),
                                      XCB_ATOM_WINDOW) == first;
    }));
    // Already active: no further requests. The one for the second window comes after any of them.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(mActivator.activateWindowOfProcess(mFirst.pid()));
    ASSERT_TRUE(mActivator.activateWindowOfProcess(mSecond.pid()));
    ASSERT_TRUE(focusMovesTo(mSecond.pid()));

    const auto requests = windowManager.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].window, first);
    EXPECT_EQ(requests[1].window, second);
    for (const auto& request : requests) {
        EXPECT_EQ(request.source, 2u) << "source indication";
        EXPECT_NE(request.time, 0u) << "a server timestamp, which focus-stealing prevention honours";
    }
}

// The window manager moves the focus from its own event loop, later: the activator returns only
// once the focus has arrived, so a key posted right after lands in the target.
TEST_F(X11WindowActivatorTest, ReturnsOnceTheFocusHasArrived)
{
    FakeWindowManager windowManager({mConnection.windowOf(mFirst.pid()), mConnection.windowOf(mSecond.pid())},
                                    {.delay = std::chrono::milliseconds(60)});
    for (const pid_t pid : {mFirst.pid(), mSecond.pid(), mFirst.pid()}) {
        ASSERT_TRUE(mActivator.activateWindowOfProcess(pid));
        EXPECT_EQ(mConnection.focusedPid(), pid);
    }
}

TEST_F(X11WindowActivatorTest, RefusedActivationFailsWithALineNamingBothWindows)
{
    const xcb_window_t first = mConnection.windowOf(mFirst.pid());
    FakeWindowManager windowManager({first, mConnection.windowOf(mSecond.pid())}, {.refuses = true});
    Doubles::CapturingLog log;

    EXPECT_FALSE(mActivator.activateWindowOfProcess(mFirst.pid()));
    EXPECT_EQ(mConnection.focusedPid(), mSecond.pid());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines[0];
    EXPECT_NE(line.find("of process " + std::to_string(mFirst.pid())), std::string::npos) << line;
    EXPECT_NE(line.find("did not take the keyboard focus"), std::string::npos) << line;
    EXPECT_NE(line.find(mSecondName), std::string::npos) << "names the window that has the focus: " << line;
    ASSERT_EQ(windowManager.requests().size(), 1u);
}

} // namespace
