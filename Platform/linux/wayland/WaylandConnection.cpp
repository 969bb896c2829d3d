// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace Platform {

std::unique_ptr<WaylandConnection> WaylandConnection::open()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    if (!connection->roundtrip())
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : mDisplay(display)
{
    static const wl_registry_listener listener = {&WaylandConnection::announce, &WaylandConnection::remove};
    mRegistry = wl_display_get_registry(mDisplay);
    wl_registry_add_listener(mRegistry, &listener, this);
}

WaylandConnection::~WaylandConnection()
{
    wl_registry_destroy(mRegistry);
    wl_display_disconnect(mDisplay);
}

void WaylandConnection::announce(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                 std::uint32_t version)
{
    static_cast<WaylandConnection*>(data)->mGlobals.emplace(interface, Global{name, version});
}

int WaylandConnection::fileDescriptor() const
{
    return wl_display_get_fd(mDisplay);
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t maxVersion)
{
    const auto global = mGlobals.find(interface.name);
    if (global == mGlobals.end())
        return nullptr;
    return wl_registry_bind(mRegistry, global->second.name, &interface,
                            std::min(global->second.version, maxVersion));
}

bool WaylandConnection::roundtrip()
{
    return wl_display_roundtrip(mDisplay) >= 0;
}

bool WaylandConnection::flush()
{
    // A full socket buffer (EAGAIN) sends the rest with the next flush.
    return wl_display_flush(mDisplay) >= 0 || errno == EAGAIN;
}

bool WaylandConnection::dispatchArrived()
{
    while (wl_display_prepare_read(mDisplay) != 0)
        wl_display_dispatch_pending(mDisplay);
    flush();
    pollfd readable{fileDescriptor(), POLLIN, 0};
    if (poll(&readable, 1, 0) > 0)
        wl_display_read_events(mDisplay);
    else
        wl_display_cancel_read(mDisplay);
    wl_display_dispatch_pending(mDisplay);
    return !broken();
}

bool WaylandConnection::dispatchUntil(std::chrono::steady_clock::time_point deadline,
                                      std::unique_lock<std::mutex>& lock, const std::function<bool()>& done)
{
    for (;;) {
        // A broken display dispatches nothing, so the loop below would never end.
        if (broken())
            return done();
        while (wl_display_prepare_read(mDisplay) != 0)
            wl_display_dispatch_pending(mDisplay);
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (const bool finished = done(); finished || left <= left.zero()) {
            wl_display_cancel_read(mDisplay);
            return finished;
        }
        flush();
        lock.unlock();
        pollfd readable{fileDescriptor(), POLLIN, 0};
        if (poll(&readable, 1, int(left.count())) > 0)
            wl_display_read_events(mDisplay);
        else
            wl_display_cancel_read(mDisplay);
        lock.lock();
        wl_display_dispatch_pending(mDisplay);
    }
}

void WaylandConnection::dispatchQueued()
{
    wl_display_dispatch_pending(mDisplay);
}

bool WaylandConnection::broken() const
{
    return wl_display_get_error(mDisplay) != 0;
}

} // namespace Platform
