// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PaneFixture.h"

#include "PrivateServers.h"

#include "Platform/Linux/ProcFsProcessList.h"
#include "QtWaitUntil.h"

#include <csignal>
#include <thread>

using namespace Platform;

namespace {

// The real process list, narrowed to processes of bundles inside one folder: a listener of
// another build or test running at the same time bears the same name and would count too.
class ProcessesInFolder : public ProcessList {
public:
    explicit ProcessesInFolder(fs::path folder) : mFolder(std::move(folder)) {}

    std::vector<RunningProcess> runningProcesses() override
    {
        ++mReads;
        auto processes = mProcesses.runningProcesses();
        std::erase_if(processes, [&](const RunningProcess& process) {
            return !process.bundlePath ||
                   !fs::path(*process.bundlePath).string().starts_with(mFolder.string());
        });
        return processes;
    }
    bool waitForExit(pid_t pid, std::chrono::milliseconds timeout) override
    {
        return mProcesses.waitForExit(pid, timeout);
    }
    int reads() const { return mReads; }

private:
    ProcFsProcessList mProcesses;
    fs::path mFolder;
    int mReads = 0;
};

// The listener control against the real process list: the listener bundle's executable is a copy
// of sleep, so its process is named after the bundle while it sleeps.
class ListenerProcessTest : public PaneTest {
protected:
    ListenerProcessTest()
    {
        mProcesses = &mRealProcesses;
        const fs::path macOS = mListenerBundle / "Contents" / "MacOS";
        fs::create_directories(macOS);
        fs::copy_file("/bin/sleep", macOS / "CueboltListener");
        // The listener quits when asked, as the real one does; a slow one a moment later.
        mCenter.addObserver(
            this,
            [this](const Notification&) {
                if (mQuitDelay == mQuitDelay.zero())
                    mListener.reset();
                else
                    mSlowQuit = std::thread([this, pid = mListener->pid()] {
                        std::this_thread::sleep_for(mQuitDelay); // the listener's own work before it quits
                        ::kill(pid, SIGTERM);
                    });
            },
            "Cuebolt listener quit request", kListenerID);
    }
    ~ListenerProcessTest() override
    {
        if (mSlowQuit.joinable())
            mSlowQuit.join();
    }

    void startListenerProcess()
    {
        mListener = std::make_unique<TestSupport::ChildProcess>(std::vector<std::string>{
            (mListenerBundle / "Contents" / "MacOS" / "CueboltListener").string(), "600"});
    }

    bool shows(const char* status) const
    {
        return TestSupport::waitUntilWithEvents([&] { return statusText() == QString::fromUtf8(status); });
    }

    ProcessesInFolder mRealProcesses{mTemp.path()};
    std::unique_ptr<TestSupport::ChildProcess> mListener;
    std::chrono::milliseconds mQuitDelay{0};
    std::thread mSlowQuit;
};

TEST_F(ListenerProcessTest, TimerCheckFollowsTheListenerProcess)
{
    startListenerProcess();
    openPane();
    EXPECT_EQ(statusText(), QStringLiteral("Listener is running."));

    mListener.reset();

    EXPECT_TRUE(shows("Listener is not running."));
    EXPECT_TRUE(button("mStartButton")->isEnabled());
    EXPECT_FALSE(button("mStopButton")->isEnabled());
}

TEST_F(ListenerProcessTest, StopRightAfterOpeningEndsInNotRunning)
{
    startListenerProcess();
    openPane();

    button("mStopButton")->click();
    EXPECT_EQ(statusText(), QStringLiteral("Listener is stopping."));

    EXPECT_TRUE(shows("Listener is not running."));
}

TEST_F(ListenerProcessTest, RestartWaitsForTheRealProcessToEnd)
{
    startListenerProcess();
    openPane();

    mPane->restartListener(this);

    EXPECT_FALSE(mListener);
    ASSERT_EQ(mLaunch.requests().size(), 1u);
    EXPECT_LT(mClock.elapsed(), std::chrono::seconds(10));
}

// The wait sleeps until the process ends: it does not read the process list over and over.
TEST_F(ListenerProcessTest, RestartSleepsUntilASlowListenerEnds)
{
    mQuitDelay = std::chrono::milliseconds(300);
    startListenerProcess();
    openPane();
    const int readsBefore = mRealProcesses.reads();

    mPane->restartListener(this);

    EXPECT_FALSE(mListener->running());
    ASSERT_EQ(mLaunch.requests().size(), 1u);
    EXPECT_LE(mRealProcesses.reads() - readsBefore, 3);
}

} // namespace
