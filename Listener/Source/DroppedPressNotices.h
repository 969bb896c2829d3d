// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Application.h"
#include "Platform/DesktopNotifications.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// Tells the user, with a desktop notification, that a press did nothing and what to do about it:
// a musician at a controller never reads the log. One notification per reason at most once a
// minute; the receive thread only claims the minute and hands the notification to the main thread.
class DroppedPressNotices {
public:
    enum class Reason {
        NotRunning,         // the application that receives the keys does not run
        NotInFront,         // it runs but its window did not take the focus in time
        CannotBringForward, // the desktop offers no way to bring a window forward
    };
    struct Text {
        std::string summary;
        std::string body;
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::minutes kQuietTime{1};

    DroppedPressNotices(Platform::Application& application, Platform::DesktopNotifications& notifications,
                        Clock clock = std::chrono::steady_clock::now);

    // From the stored preference; on by default.
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool enabled() const { return mEnabled; }

    // Any thread: the press of `function` (0 go to start … 5 record) meant for `application` did
    // nothing for `reason`.
    void pressDropped(std::size_t function, const std::string& application, Reason reason);

    static Text textFor(std::size_t function, const std::string& application, Reason reason);

private:
    // True for the first press of a reason in its quiet time, which this press then starts.
    bool claimQuietTime(Reason reason);

    Platform::Application& mApplication;
    Platform::DesktopNotifications& mNotifications;
    Clock mClock;
    std::atomic<bool> mEnabled = true;
    // Per reason, when its last notification went out (clock ticks); the lowest value: never.
    std::array<std::atomic<std::chrono::steady_clock::rep>, 3> mLastShown;
};
