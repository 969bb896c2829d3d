// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Linux/DisplayEventSource.h"
#include "Platform/Linux/WindowActivator.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

struct xcb_connection_t;

namespace Platform {

struct X11Atoms;

// Activates windows on $DISPLAY over a private connection: through the window manager
// (_NET_ACTIVE_WINDOW, with a fresh server timestamp) when it offers that, otherwise by raising the
// window and giving it the input focus. Either way the request only starts the change, so the
// caller waits, bounded, until the window really holds the focus: a key posted earlier would land
// in whatever window had it.
//
// The last window activated is watched (focus and structure events, read by processPendingEvents
// and, in case that thread is busy, once more before each activation), so activating it again
// while it holds the focus costs no request at all.
class X11WindowActivator final : public WindowActivator, public DisplayEventSource {
public:
    // Window managers move the focus within milliseconds; a press that waited longer than this
    // would arrive late enough to surprise the user, so it is dropped instead.
    static constexpr std::chrono::milliseconds kFocusTimeout{250};

    explicit X11WindowActivator(std::chrono::milliseconds focusTimeout = kFocusTimeout);
    ~X11WindowActivator() override;

    bool activateWindowOfProcess(pid_t pid) override;
    bool activateMainWindowOfProcesses(const std::vector<pid_t>& pids) override;

    int fileDescriptor() const override;
    bool processPendingEvents() override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    struct Target {
        pid_t pid;
        std::uint32_t window;
        bool focused; // the keyboard focus is on the window or inside it
    };

    bool usable();
    void handleArrivedEvents();
    void handleQueuedEvents();
    // event: one xcb_generic_event_t (an unnamed struct, so it cannot be declared here)
    void handleEvent(const void* event);
    bool windowManagerActivates();
    bool watchMainWindowOfProcesses(const std::vector<pid_t>& pids);
    std::optional<std::uint32_t> focusWindow();
    bool contains(std::uint32_t ancestor, std::uint32_t window);
    void forgetTarget();
    void requestActivation(const Target& target);
    std::uint32_t serverTime();
    bool waitForFocus(std::unique_lock<std::mutex>& lock);
    void logFocusTimeout(const Target& target);

    const std::chrono::milliseconds mFocusTimeout;
    std::mutex mMutex;
    std::condition_variable mFocusChanged;
    std::unique_ptr<xcb_connection_t, Disconnect> mConnection;
    std::unique_ptr<X11Atoms> mAtoms;
    std::uint32_t mRoot = 0;
    std::uint32_t mClockWindow = 0; // an unmapped window of ours; its property changes tell the time
    std::optional<std::uint32_t> mServerTime;
    std::optional<Target> mTarget;
    bool mSupportedStale = true;
    bool mWindowManagerActivates = false;
};

} // namespace Platform
