// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"
#include "Platform/Linux/DisplayEventSource.h"
#include "Platform/Linux/WindowActivator.h"

#include <chrono>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace Platform {

class WaylandConnection;
class X11WindowIdentities;

// Activates windows on a wlroots compositor (sway, Hyprland, river, labwc...) through its
// foreign-toplevel protocol, which it honours whatever it does with _NET_ACTIVE_WINDOW, for
// XWayland and native windows alike. The protocol names toplevels, not processes: an XWayland
// window is found by its WM_CLASS (the compositor's app_id for it) and title, a native one by the
// process's executable name as app_id. A process with no such toplevel goes to the fallback (the
// EWMH activator). Like that one, it returns true only once the compositor reports the toplevel
// active, waiting a bounded time.
//
// The compositor's events arrive on a private connection, read by processPendingEvents on the
// thread that watches its descriptor (the listener's main thread: DisplayEventPump reads it as it
// reads an X connection) and by the activating thread itself, before each activation and while it
// waits for the answer, so a busy main thread delays no press.
//
// The same events tell which toplevel is activated: after each read, its app_id goes to the
// active-window handler when it changed (with no process: the protocol names none), on the thread
// that read them and under the lock (so never on two threads at once).
class WlrForeignToplevelActivator final : public WindowActivator,
                                          public ActiveWindowWatch,
                                          public DisplayEventSource {
public:
    // None without a compositor on $WAYLAND_DISPLAY that offers the protocol and a seat.
    static std::unique_ptr<WlrForeignToplevelActivator> connect(WindowActivator& fallback,
                                                                std::chrono::milliseconds focusTimeout);
    ~WlrForeignToplevelActivator() override;

    bool activateWindowOfProcess(pid_t pid) override;
    bool activateMainWindowOfProcesses(const std::vector<pid_t>& pids) override;
    // Whether the window the last successful activation brought forward is a native Wayland one
    // (keys go through the compositor) rather than an X window (keys go through XTest).
    bool activatedNativeWindow() const;

    void watchActiveWindow(Handler handler) override;

    int fileDescriptor() const override;
    bool processPendingEvents() override;

    struct Toplevel;

private:
    // What a process's toplevel may be called; xwayland when it has an X window.
    struct Names;

    WlrForeignToplevelActivator(WindowActivator& fallback, std::chrono::milliseconds focusTimeout,
                                std::unique_ptr<WaylandConnection> connection);
    static void addToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1*);
    static void finished(void* data, zwlr_foreign_toplevel_manager_v1*);
    bool usable();
    // Reads what has arrived without blocking and hands it to the toplevels.
    void dispatchArrived();
    void reportActiveWindow();
    void forgetClosedToplevels();
    Names namesOf(pid_t pid);
    Toplevel* find(const Names& names);
    bool waitForActivation(std::unique_lock<std::mutex>& lock, const Toplevel* toplevel);
    void logActivationTimeout(const Toplevel& toplevel, pid_t pid) const;

    WindowActivator& mFallback;
    const std::chrono::milliseconds mFocusTimeout;
    mutable std::mutex mMutex;
    std::unique_ptr<WaylandConnection> mConnection;
    std::unique_ptr<X11WindowIdentities> mX11Identities;
    zwlr_foreign_toplevel_manager_v1* mManager = nullptr;
    wl_seat* mSeat = nullptr;
    std::list<Toplevel> mToplevels;
    int mWaiting = 0; // activations waiting for their toplevel's state
    bool mActivatedNative = false;
    ActiveWindowReporter mReporter;
};

} // namespace Platform
