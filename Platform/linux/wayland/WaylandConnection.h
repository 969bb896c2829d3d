// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct wl_display;
struct wl_interface;
struct wl_registry;

namespace Platform {

// A private connection to the compositor on $WAYLAND_DISPLAY and the globals it announced when
// connecting. Not thread-safe: its owner serialises the calls.
class WaylandConnection {
public:
    // None without a compositor to connect to.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return mDisplay; }
    int fileDescriptor() const;
    // Binds the first global of that interface at the lower of its version and maxVersion; none
    // when the compositor does not offer it.
    void* bind(const wl_interface& interface, std::uint32_t maxVersion);
    bool offers(const std::string& interfaceName) const { return mGlobals.count(interfaceName) != 0; }
    // Sends the requests made so far and waits until the compositor has answered them.
    bool roundtrip();
    bool flush();
    // Reads what has arrived without blocking and calls the listeners; false once the connection
    // is broken.
    bool dispatchArrived();
    // Calls the listeners of events read earlier and not dispatched yet.
    void dispatchQueued();
    // Reads and dispatches events until `done` holds, the deadline passes or the connection
    // breaks; whether `done` holds. `lock` (held on entry and on return, and whenever `done` is
    // asked) is released while it waits, so another thread may read and dispatch meanwhile:
    // libwayland lets several threads prepare to read, and whichever reads last takes the events in
    // for all. `done` is asked once the events already read are dispatched, so none that another
    // thread took in is waited for again.
    bool dispatchUntil(std::chrono::steady_clock::time_point deadline, std::unique_lock<std::mutex>& lock,
                       const std::function<bool()>& done);
    bool broken() const;

private:
    struct Global {
        std::uint32_t name;
        std::uint32_t version;
    };

    explicit WaylandConnection(wl_display* display);
    static void announce(void* data, wl_registry*, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void remove(void*, wl_registry*, std::uint32_t) {}

    wl_display* mDisplay;
    wl_registry* mRegistry = nullptr;
    std::map<std::string, Global> mGlobals;
};

} // namespace Platform
