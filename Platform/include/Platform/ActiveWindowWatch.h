// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>

namespace Platform {

// Who owns the window the desktop shows as active.
struct ActiveWindowOwner {
    pid_t pid = 0;     // 0: unknown (a wlroots toplevel names no process)
    std::string appId; // the window's app_id, or its WM_CLASS instance; empty: unknown

    bool none() const { return pid == 0 && appId.empty(); }
    bool operator==(const ActiveWindowOwner&) const = default;
};

// Follows which window is active from the desktop's own events (no polling).
class ActiveWindowWatch {
public:
    using Handler = std::function<void(const ActiveWindowOwner&)>;

    virtual ~ActiveWindowWatch() = default;
    // handler is called once with the window active now, then at each change (an owner that is
    // none() when no window is active), never twice in a row with the same owner. It may run on any
    // thread that reads the desktop's events, but never on two at once, and under the watch's lock:
    // it must return quickly and must not wait for another thread (hand the owner over instead).
    virtual void watchActiveWindow(Handler handler) = 0;
};

// What a watch hands its handler: each owner once, the first one whatever it is.
class ActiveWindowReporter {
public:
    void setHandler(ActiveWindowWatch::Handler handler)
    {
        mHandler = std::move(handler);
        mReported.reset();
    }
    bool watched() const { return static_cast<bool>(mHandler); }
    void report(const ActiveWindowOwner& owner)
    {
        if (!mHandler || mReported == owner)
            return;
        mReported = owner;
        mHandler(owner);
    }

private:
    ActiveWindowWatch::Handler mHandler;
    std::optional<ActiveWindowOwner> mReported; // none until the handler has had its first call
};

} // namespace Platform
