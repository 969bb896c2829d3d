// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"
#include "WaitUntil.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace Platform {
// For GoogleTest's messages.
inline void PrintTo(const ActiveWindowOwner& owner, std::ostream* out)
{
    *out << "{pid " << owner.pid << ", app \"" << owner.appId << "\"}";
}
} // namespace Platform

namespace TestSupport {

// Every owner an active-window watch reported, on whichever thread it reported it, and whether
// two reports ever overlapped.
class ActiveWindowReports {
public:
    Platform::ActiveWindowWatch::Handler handler()
    {
        return [this](const Platform::ActiveWindowOwner& owner) {
            if (mInside.fetch_add(1) != 0)
                mOverlapped = true;
            {
                std::lock_guard lock(mMutex);
                mOwners.push_back(owner);
            }
            mInside.fetch_sub(1);
        };
    }

    std::vector<Platform::ActiveWindowOwner> owners() const
    {
        std::lock_guard lock(mMutex);
        return mOwners;
    }
    bool overlapped() const { return mOverlapped; }

    // Whether the last owner reported becomes owner within a few seconds, running pump (which reads
    // the watch's events, or waits while another thread does) between two looks.
    template <class Pump> bool waitForOwner(const Platform::ActiveWindowOwner& owner, Pump&& pump) const
    {
        return waitUntil(
            [&] {
                const auto all = owners();
                return !all.empty() && all.back() == owner;
            },
            std::chrono::seconds(5), pump);
    }
    bool waitForOwner(const Platform::ActiveWindowOwner& owner) const
    {
        return waitForOwner(owner, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }
    template <class Pump> bool waitForCount(std::size_t count, Pump&& pump) const
    {
        return waitUntil([&] { return owners().size() >= count; }, std::chrono::seconds(5), pump);
    }

private:
    mutable std::mutex mMutex;
    std::vector<Platform::ActiveWindowOwner> mOwners;
    std::atomic<int> mInside = 0;
    std::atomic<bool> mOverlapped = false;
};

} // namespace TestSupport
