// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"
#include "Platform/Linux/DisplayEventSource.h"
#include "Platform/Linux/WindowActivator.h"

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

namespace Platform {

class WaylandConnection;
class X11WindowIdentities;

// Activates native Wayland windows on KWin through Plasma's window management protocol, which
// lists every window with its process and app_id. A process with an X window goes to the fallback
// (the EWMH activator), as does one without a window in the list. Like that one, it returns true only
// once KWin reports the window active, waiting a bounded time. KWin offers the protocol only to
// programs a desktop entry grants it (X-KDE-Wayland-Interfaces).
//
// KWin's events arrive on a private connection, read by processPendingEvents on the thread that
// watches its descriptor (the listener's main thread) and, while an activation waits, by the
// waiting thread itself: whichever reads first hands the events to their windows under the lock.
//
// The same events tell which window is active: after each read, the active window's process and
// app_id go to the active-window handler when they changed, on the thread that read them and under
// the lock (so never on two threads at once).
class PlasmaWindowActivator final : public WindowActivator,
                                    public ActiveWindowWatch,
                                    public DisplayEventSource {
public:
    // None without a compositor on $WAYLAND_DISPLAY that offers the protocol to this program.
    static std::unique_ptr<PlasmaWindowActivator> connect(WindowActivator& fallback,
                                                          std::chrono::milliseconds focusTimeout);
    ~PlasmaWindowActivator() override;

    bool activateWindowOfProcess(pid_t pid) override;
    // Whether the window the last successful activation brought forward is a native Wayland one
    // (keys go through KWin) rather than an X window (keys go through XTest).
    bool activatedNativeWindow() const;

    void watchActiveWindow(Handler handler) override;

    int fileDescriptor() const override;
    bool processPendingEvents() override;

    struct Window;

private:
    PlasmaWindowActivator(WindowActivator& fallback, std::chrono::milliseconds focusTimeout,
                          std::unique_ptr<WaylandConnection> connection);
    static void announceWindow(void* data, org_kde_plasma_window_management*, std::uint32_t id);
    static void announceWindowWithUuid(void* data, org_kde_plasma_window_management*, std::uint32_t id,
                                       const char* uuid);
    void addWindow(org_kde_plasma_window* handle);
    bool usable();
    void forgetUnmappedWindows();
    Window* find(pid_t pid);
    bool catchUp(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline);
    bool waitUntil(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline,
                   const std::function<bool()>& condition);
    void logActivationTimeout(const Window& window, pid_t pid) const;
    void reportActiveWindow();

    WindowActivator& mFallback;
    const std::chrono::milliseconds mFocusTimeout;
    mutable std::mutex mMutex;
    std::unique_ptr<WaylandConnection> mConnection;
    std::unique_ptr<X11WindowIdentities> mX11Identities;
    org_kde_plasma_window_management* mManagement = nullptr;
    std::list<Window> mWindows; // a window's listener data: it lives as long as its proxy
    int mWaiting = 0;           // activations waiting for KWin's answer
    bool mActivatedNative = false;
    ActiveWindowReporter mReporter;
};

} // namespace Platform
