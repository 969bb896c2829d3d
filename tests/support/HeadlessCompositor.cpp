// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HeadlessCompositor.h"

#include "ScopedEnvironmentVariable.h"
#include "WaitUntil.h"

#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

// Whether an X window manager owns the screen of display (WM_S0), waiting at most until deadline.
bool windowManagerOwnsScreen(const std::string& display,
                             const std::map<std::string, std::string>& environment,
                             Clock::time_point deadline)
{
    const auto authority = environment.find("XAUTHORITY");
    ScopedEnvironmentVariable xauthority(
        "XAUTHORITY", authority == environment.end() ? std::nullopt : std::optional(authority->second));
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    };
    Display* connection = nullptr;
    if (!TestSupport::waitUntil([&] { return (connection = XOpenDisplay(display.c_str())) != nullptr; },
                                left()))
        return false;
    const Atom screenOwner = XInternAtom(connection, "WM_S0", False);
    const bool owned =
        TestSupport::waitUntil([&] { return XGetSelectionOwner(connection, screenOwner) != None; }, left());
    XCloseDisplay(connection);
    return owned;
}

} // namespace

HeadlessCompositor::HeadlessCompositor() : mSocketName("wayland-" + mRuntime.path().filename().string()) {}

HeadlessCompositor::~HeadlessCompositor()
{
    stop();
}

void HeadlessCompositor::stop()
{
    if (!mProcess || mStopped)
        return;
    mStopped = true;
    // The compositor, its XWayland and its helpers: the whole group it leads.
    kill(-mProcess->pid(), SIGTERM);
    if (!mProcess->waitForExit(std::chrono::seconds(5)))
        kill(-mProcess->pid(), SIGKILL);
    mProcess->waitForExit(std::chrono::seconds(5));
    kill(-mProcess->pid(), SIGKILL); // anything of the group that outlived its leader
}

void HeadlessCompositor::start(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& environment)
{
    // A private runtime folder, none of the test's displays, and a session (so a process group)
    // of its own: env and setsid replace themselves with the compositor, which keeps the pid.
    std::vector<std::string> command{"env",
                                     "-u",
                                     "DISPLAY",
                                     "-u",
                                     "WAYLAND_DISPLAY",
                                     "-u",
                                     "XAUTHORITY",
                                     "XDG_RUNTIME_DIR=" + mRuntime.path().string()};
    for (const auto& [name, value] : environment)
        command.push_back(name + "=" + value);
    command.push_back("setsid");
    command.insert(command.end(), argv.begin(), argv.end());
    mProcess = std::make_unique<CapturedProcess>(command);
}

std::string HeadlessCompositor::readReadyLine(const std::string& fifo, Clock::time_point deadline)
{
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + fifo);
    std::string text;
    while (text.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd readable{fd, POLLIN, 0};
        // A bound per turn, so that a compositor that exited is noticed.
        if (poll(&readable, 1, 200) > 0) {
            char buffer[512];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0)
                text.append(buffer, std::size_t(n));
        } else if (!running()) {
            break;
        }
    }
    close(fd);
    return text.substr(0, text.find('\n'));
}

void HeadlessCompositor::waitForXWayland(const std::string& marker, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const auto index = mProcess->waitForLine(marker, timeout);
    if (!index)
        throw std::runtime_error(name() + " did not start its XWayland:\n" + log());
    const std::string line = mProcess->lines().at(*index);
    const auto at = line.find(marker) + marker.size();
    waitForXWayland(line.substr(at, line.find_first_of(" ,", at) - at), deadline);
}

void HeadlessCompositor::waitForXWayland(const std::string& display, Clock::time_point deadline)
{
    mDisplay = display;
    if (!windowManagerOwnsScreen(mDisplay, clientEnvironment(), deadline))
        throw std::runtime_error(name() + "'s window manager did not take XWayland " + mDisplay + ":\n" +
                                 log());
}

std::map<std::string, std::string> HeadlessCompositor::clientEnvironment() const
{
    return {{"DISPLAY", mDisplay},
            {"WAYLAND_DISPLAY", mSocketName},
            {"XDG_RUNTIME_DIR", mRuntime.path().string()}};
}

std::string HeadlessCompositor::log() const
{
    std::string text;
    for (const auto& line : logLines())
        text += line + "\n";
    return text;
}

} // namespace TestSupport
