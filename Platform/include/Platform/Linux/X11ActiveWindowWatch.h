// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"
#include "Platform/Linux/DisplayEventSource.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

struct xcb_connection_t;

namespace Platform {

struct X11Atoms;

// Follows the window manager's _NET_ACTIVE_WINDOW on $DISPLAY over a private connection: each change
// of the root's property, read by processPendingEvents, names the active client window, whose
// _NET_WM_PID and WM_CLASS instance make its owner; once that window is unmapped or destroyed
// without a new one named, none is active. The handler runs on the thread that calls
// processPendingEvents (the first time on the one that calls watchActiveWindow), under the
// watch's lock.
//
// Without a window manager that names the active window nothing says which one it is (focus
// changes between top-level windows are not reported to the root), so the owner stays none, with
// one log line, until a window manager sets the property.
class X11ActiveWindowWatch final : public ActiveWindowWatch, public DisplayEventSource {
public:
    X11ActiveWindowWatch();
    ~X11ActiveWindowWatch() override;

    void watchActiveWindow(Handler handler) override;

    int fileDescriptor() const override;
    bool processPendingEvents() override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    // Events: those that arrived on the socket, or only those a reply brought into xcb's queue.
    enum class Events { Arrived, Queued };
    // Handles the events; whether one says the active window changed.
    bool takeEvents(Events events);
    bool usable();
    bool windowManagerNamesActiveWindow();
    ActiveWindowOwner activeOwner();
    void followChanges(bool changed);

    std::mutex mMutex;
    std::unique_ptr<xcb_connection_t, Disconnect> mConnection;
    std::unique_ptr<X11Atoms> mAtoms;
    std::uint32_t mRoot = 0;
    std::uint32_t mActiveWindow = 0; // the window _NET_ACTIVE_WINDOW named last, whose unmapping is watched
    ActiveWindowReporter mReporter;
};

} // namespace Platform
