// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Linux/DisplayEventSource.h"
#include "PrivateServers.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace X11Test {

// Reads an event source's events on a thread of its own, as the listener's main thread does with a
// socket notifier.
class EventPump {
public:
    explicit EventPump(Platform::DisplayEventSource& source)
        : mStop(eventfd(0, EFD_CLOEXEC)), mThread([this, &source] { run(source); })
    {
    }
    ~EventPump()
    {
        const std::uint64_t one = 1;
        (void)!write(mStop, &one, sizeof one);
        mThread.join();
        close(mStop);
    }
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

private:
    void run(Platform::DisplayEventSource& source)
    {
        pollfd fds[] = {{source.fileDescriptor(), POLLIN, 0}, {mStop, POLLIN, 0}};
        while (poll(fds, 2, -1) >= 0 && !fds[1].revents)
            if (fds[0].revents && !source.processPendingEvents())
                return;
    }

    int mStop;
    std::thread mThread;
};

// The test's own connection to $DISPLAY, for looking at what the code under test did.
class Connection {
public:
    Connection() : mConnection(xcb_connect(nullptr, nullptr))
    {
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
    }
    ~Connection() { xcb_disconnect(mConnection); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return mConnection; }
    xcb_window_t root() const { return mRoot; }

    xcb_atom_t atom(const std::string& name) const
    {
        auto* reply = xcb_intern_atom_reply(
            mConnection, xcb_intern_atom(mConnection, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::optional<std::uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        auto* reply = xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, window, property, type, 0, 1), nullptr);
        std::optional<std::uint32_t> value;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }

    void setProperty32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                       const std::vector<std::uint32_t>& values) const
    {
        xcb_change_property(mConnection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                            std::uint32_t(values.size()), values.data());
        sync();
    }

    xcb_window_t focusWindow() const
    {
        auto* reply = xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr);
        const xcb_window_t window = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return window;
    }

    // The _NET_WM_PID of the window holding the input focus.
    std::optional<pid_t> focusedPid() const
    {
        const auto pid = property32(focusWindow(), atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        return pid ? std::optional<pid_t>(pid_t(*pid)) : std::nullopt;
    }

    // The top-level window whose _NET_WM_PID is pid.
    xcb_window_t windowOf(pid_t pid) const
    {
        auto* tree = xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, mRoot), nullptr);
        xcb_window_t found = XCB_WINDOW_NONE;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t child = xcb_query_tree_children(tree)[i];
            if (property32(child, pidAtom, XCB_ATOM_CARDINAL) == std::uint32_t(pid))
                found = child;
        }
        std::free(tree);
        return found;
    }

    void sync() const
    {
        std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    }

private:
    xcb_connection_t* mConnection;
    xcb_window_t mRoot = XCB_WINDOW_NONE;
};

} // namespace X11Test
