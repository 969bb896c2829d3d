// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "PLXWebStuff.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// A schedule clock that the test steps: time stands still while the schedule runs, and every sleep
// lasts until the test wakes it, which moves the time on by the slept duration.
class SteppedSchedule {
public:
    explicit SteppedSchedule(Platform::PlistDate start) : mNow(start) {}

    ScheduleClock clock()
    {
        return {
            [this] {
                std::lock_guard lock(mMutex);
                return mNow;
            },
            [this](std::chrono::seconds duration, std::stop_token stop) { return sleep(duration, stop); }};
    }

    Platform::PlistDate now()
    {
        std::lock_guard lock(mMutex);
        return mNow;
    }
    // How often the schedule has gone to sleep so far.
    int sleeps()
    {
        std::lock_guard lock(mMutex);
        return mSleeps;
    }
    // Waits until the schedule has gone to sleep count times in all; false after ten seconds.
    bool waitForSleeps(int count)
    {
        std::unique_lock lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mSleeps >= count; });
    }
    // Ends the current sleep: the schedule evaluates again, an hour (the slept duration) later.
    void wake()
    {
        std::lock_guard lock(mMutex);
        mNow += mLastDuration;
        ++mWakes;
        mChanged.notify_all();
    }
    // Wakes the schedule and waits until it sleeps again.
    bool step()
    {
        int sleeps;
        {
            std::lock_guard lock(mMutex);
            sleeps = mSleeps;
        }
        wake();
        return waitForSleeps(sleeps + 1);
    }
    std::chrono::seconds lastSleep()
    {
        std::lock_guard lock(mMutex);
        return mLastDuration;
    }

private:
    bool sleep(std::chrono::seconds duration, std::stop_token stop)
    {
        std::unique_lock lock(mMutex);
        mLastDuration = duration;
        const int wakeNumber = ++mSleeps;
        mChanged.notify_all();
        return mChanged.wait(lock, stop, [&] { return mWakes >= wakeNumber; });
    }

    std::mutex mMutex;
    std::condition_variable_any mChanged;
    Platform::PlistDate mNow;
    std::chrono::seconds mLastDuration{0};
    int mSleeps = 0;
    int mWakes = 0;
};
