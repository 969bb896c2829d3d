// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/DesktopSession.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sys/socket.h>

namespace Platform {

namespace {

// A compositor that does not answer within this long is named but its globals stay unknown.
constexpr std::chrono::milliseconds kAnswerTimeout{2000};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Where libwayland looks for a display name: an absolute path as it is, else under XDG_RUNTIME_DIR.
std::string socketPath(const std::string& name)
{
    return name.front() == '/' ? name : environment("XDG_RUNTIME_DIR") + "/" + name;
}

std::string processName(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

void addGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    static_cast<std::set<std::string>*>(data)->insert(interface);
}

void removeGlobal(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kRegistryListener{addGlobal, removeGlobal};

void syncDone(void* data, wl_callback*, std::uint32_t)
{
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener kSyncListener{syncDone};

// wl_display_roundtrip, but giving up on a compositor that does not answer.
bool roundtrip(wl_display* display, std::chrono::milliseconds timeout)
{
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kSyncListener, &done);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        if (wl_display_read_events(display) != 0 || wl_display_dispatch_pending(display) < 0)
            break;
    }
    wl_callback_destroy(sync);
    return done;
}

struct DisconnectDisplay {
    void operator()(wl_display* display) const { wl_display_disconnect(display); }
};

void askCompositor(DesktopSession& session, const std::string& name)
{
    const std::unique_ptr<wl_display, DisconnectDisplay> display(wl_display_connect(name.c_str()));
    if (!display) {
        session.unknownWhy = "nothing answers at " + session.waylandSocket;
        return;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(wl_display_get_fd(display.get()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.pid <= 0) {
        session.unknownWhy = "the socket does not tell its server's process";
    } else {
        session.compositorPid = peer.pid;
        session.compositor = processName(peer.pid);
        if (session.compositor.empty())
            session.unknownWhy = "process " + std::to_string(peer.pid) + " is not visible in /proc";
    }
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &kRegistryListener, &session.globals);
    if (!roundtrip(display.get(), kAnswerTimeout))
        session.globals.clear();
    wl_registry_destroy(registry);
}

} // namespace

// WAYLAND_DISPLAY wins over XDG_SESSION_TYPE, as it does for toolkits: it names the socket their
// windows go to.
DesktopSession DesktopSession::detect()
{
    DesktopSession session;
    std::error_code unknown;
    session.executable = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
    session.x11Display = environment("DISPLAY");
    std::string waylandName = environment("WAYLAND_DISPLAY");
    if (waylandName.empty() && environment("XDG_SESSION_TYPE") == "wayland")
        waylandName = "wayland-0";
    if (waylandName.empty()) {
        session.kind = session.x11Display.empty() ? Kind::None : Kind::X11;
        return session;
    }
    session.kind = Kind::Wayland;
    session.waylandSocket = socketPath(waylandName);
    askCompositor(session, waylandName);
    return session;
}

} // namespace Platform
