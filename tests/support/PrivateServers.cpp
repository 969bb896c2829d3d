// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PrivateServers.h"

#include "PrivateSharedMemory.h"
#include "WaitUntil.h"

#include <X11/Xlib.h>
#include <jack/jack.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

std::string getenvOr(const char* name, const std::string& fallback = {})
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// Reads one line from fd, waiting at most timeoutMs.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (poll(&p, 1, left > 0 ? left : 0) <= 0)
            break;
        char c;
        if (read(fd, &c, 1) != 1)
            break;
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

std::string uniqueSuffix()
{
    return std::to_string(getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count() % 1000000);
}

// True once the window manager maps a window of ours. It owns the screen's selection a little before
// it handles map requests, and a request sent in between is lost: seen with openbox on a loaded
// machine, whose next window then never appeared. So the probe asks again until it is mapped.
bool managesAWindow(Display* display, ChildProcess& windowManager, std::chrono::milliseconds timeout)
{
    const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, probe, StructureNotifyMask);
    bool mapped = false;
    const auto deadline = Clock::now() + timeout;
    while (!mapped && windowManager.running() && Clock::now() < deadline) {
        XMapWindow(display, probe);
        XFlush(display);
        waitUntil(
            [&] {
                XEvent event;
                while (XCheckTypedWindowEvent(display, probe, MapNotify, &event))
                    mapped = true;
                return mapped;
            },
            std::chrono::milliseconds(250));
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return mapped;
}

} // namespace

bool haveProgram(const std::string& name)
{
    const std::string path = getenvOr("PATH", "/usr/bin:/bin");
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = path.find(':', start);
        const std::string dir =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

PrivateSessionBus::PrivateSessionBus()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    mDaemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--print-address=" + std::to_string(fds[1])},
        ChildProcess::Setup{.keepOpenFds = {fds[1]}});
    close(fds[1]);
    mAddress = readLine(fds[0], 10000);
    close(fds[0]);
    if (mAddress.empty()) {
        mDaemon.reset();
        throw std::runtime_error("dbus-daemon did not print its address");
    }
    mEnvironment.set("DBUS_SESSION_BUS_ADDRESS", mAddress);
}

PrivateSessionBus::~PrivateSessionBus()
{
    mDaemon.reset();
}

PrivateXServer::PrivateXServer()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    mServer = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"},
        ChildProcess::Setup{.keepOpenFds = {fds[1]}});
    close(fds[1]);
    const std::string number = readLine(fds[0], 15000);
    close(fds[0]);
    if (number.empty()) {
        mServer.reset();
        throw std::runtime_error("Xvfb did not report its display");
    }
    mDisplay = ":" + number;
    mEnvironment.set("DISPLAY", mDisplay);
}

PrivateXServer::~PrivateXServer()
{
    mServer.reset();
}

std::string PrivateWindowManager::programName(Kind kind)
{
    return kind == Kind::Openbox ? "openbox" : "metacity";
}

PrivateWindowManager::PrivateWindowManager(Kind kind)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("no X display for the window manager");
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    const Atom screenOwner = XInternAtom(display, selection.c_str(), False);
    mProcess = std::make_unique<ChildProcess>(std::vector<std::string>{programName(kind)});
    bool ready = false;
    waitUntil(
        [&] {
            ready = XGetSelectionOwner(display, screenOwner) != None;
            return ready || !mProcess->running();
        },
        std::chrono::seconds(15));
    ready = ready && managesAWindow(display, *mProcess, std::chrono::seconds(15));
    XCloseDisplay(display);
    if (!ready) {
        mProcess.reset();
        throw std::runtime_error(programName(kind) + " did not take over the screen");
    }
}

PrivateWindowManager::~PrivateWindowManager() = default;

PrivateJackServer::PrivateJackServer(JackServerSettings settings)
    : PrivateJackServer("cuebolt-test-" + uniqueSuffix(), settings)
{
}

PrivateJackServer::PrivateJackServer(const std::string& name, JackServerSettings settings) : mName(name)
{
    usePrivateSharedMemory();
    mEnvironment.set("JACK_NO_AUDIO_RESERVATION", "1");
    mEnvironment.set("JACK_NO_START_SERVER", "1");
    std::vector<std::string> command{"jackd", "-n", mName};
    if (!settings.realtime)
        command.push_back("--no-realtime");
    if (settings.synchronous)
        command.push_back("--sync");
    command.insert(command.end(), {"-d", "dummy", "-r", std::to_string(sampleRate), "-p",
                                   std::to_string(settings.periodFrames)});
    mServer = std::make_unique<ChildProcess>(command);
    mEnvironment.set("JACK_DEFAULT_SERVER", mName);
    jack_set_error_function([](const char*) {}); // the probes below fail until the server is up
    bool answered = false;
    waitUntil(
        [&] {
            jack_status_t status;
            if (jack_client_t* probe = jack_client_open("cuebolt-probe", JackNoStartServer, &status)) {
                jack_client_close(probe);
                answered = true;
            }
            return answered || !mServer->running();
        },
        std::chrono::seconds(15));
    if (answered)
        return;
    mServer.reset();
    throw std::runtime_error("jackd -d dummy did not come up");
}

void PrivateJackServer::killHard()
{
    mServer->signal(SIGKILL);
    mServer->waitForExit(5000);
}

PrivateJackServer::~PrivateJackServer()
{
    mServer.reset();
}

} // namespace TestSupport
