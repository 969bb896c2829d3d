// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainJobRig.h"

#include "Platform/Linux/ProcFsProcessList.h"
#include "WaitUntil.h"

#include <jack/jack.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TestSupport {

namespace {

bool displayAnswers()
{
    if (!std::getenv("DISPLAY"))
        return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

bool jackAnswers()
{
    jack_set_error_function([](const char*) {}); // a refused probe is an answer, not an error
    jack_status_t status;
    jack_client_t* probe = jack_client_open("cuebolt-probe", JackNoStartServer, &status);
    if (!probe)
        return false;
    jack_client_close(probe);
    return true;
}

bool environmentHolds(pid_t pid, const std::string& entry)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    for (std::string line; std::getline(in, line, '\0');)
        if (line == entry)
            return true;
    return false;
}

// Gone, or a zombie its new parent has yet to reap.
bool ended(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat(std::istreambuf_iterator<char>(in), {});
    const auto afterName = stat.rfind(") ");
    return afterName == std::string::npos || stat.compare(afterName + 2, 1, "Z") == 0;
}

} // namespace

std::string MainJobRig::listenerExecutable()
{
    return CUEBOLT_LISTENER_EXECUTABLE;
}

MainJobRig::MainJobRig(Options options) : mOptions(options)
{
    if (mOptions.privateSettings) {
        mEnvironment.set("XDG_CONFIG_HOME", (mScratch.path() / "config").string());
        mWebRoute = std::make_unique<LoopbackProxyRoute>(LoopbackProxyRoute::closedPort());
    }
    mEnvironment.set("JACK_NO_START_SERVER", "1");
    // Outside a login session (a container, a chroot) there is none, and Qt warns about it.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const fs::path runtime = mScratch.path() / "runtime";
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        mEnvironment.set("XDG_RUNTIME_DIR", runtime.string());
    }

    if (mOptions.desktop) {
        for (const auto& [name, value] : mOptions.desktop->clientEnvironment())
            mEnvironment.set(name, value);
    } else if (!mOptions.useMachineServers || !displayAnswers()) {
        mXServer = std::make_unique<PrivateXServer>();
        mStarted.push_back("Xvfb " + mXServer->display());
        if (mOptions.windowManager) {
            mWindowManager = std::make_unique<PrivateWindowManager>(*mOptions.windowManager);
            mStarted.push_back(PrivateWindowManager::programName(*mOptions.windowManager));
        }
    }
    if (!mOptions.jack)
        mEnvironment.set("JACK_DEFAULT_SERVER", "cuebolt-no-jack-" + std::to_string(getpid()));
    else if (!mOptions.pipeWire && (!mOptions.useMachineServers || !jackAnswers())) {
        mJack = std::make_unique<PrivateJackServer>(mOptions.jackServer);
        mStarted.push_back("jackd -d dummy (" + mJack->serverName() + ")");
    }
    if (!mOptions.useMachineServers || !std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        mBus = std::make_unique<PrivateSessionBus>();
        mStarted.push_back("dbus-daemon --session");
    }
    if (mOptions.pipeWire) { // after the bus, which it uses
        mPipeWire = std::make_unique<PrivatePipeWire>();
        mStarted.push_back("pipewire + wireplumber");
    }
}

MainJobRig::~MainJobRig()
{
    mSender.reset();
    if (mListener) {
        mListener->signal(SIGTERM);
        mListener->waitForExit(std::chrono::seconds(10));
    }
    mListener.reset();
    endListenersStartedOnTheBus();
    mTarget.reset();
    mPipeWire.reset();
    mBus.reset();
    mJack.reset();
    mWindowManager.reset();
    mXServer.reset();
}

fs::path MainJobRig::preferencesFile() const
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path base = config ? fs::path(config) : fs::path(std::getenv("HOME")) / ".config";
    return base / "preferences" / (listenerBundleIdentifier() + ".plist");
}

// The process list names a bundle application after its bundle, so the stand-in runs as a copy
// inside GarageBand.app (a symbolic link would resolve to the stand-in's own name).
fs::path MainJobRig::makeGarageBandBundle()
{
    const fs::path bundle = mScratch.path() / "GarageBand.app";
    fs::create_directories(bundle / "Contents/MacOS");
    std::ofstream(bundle / "Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.apple.garageband</string>"
           "<key>CFBundleExecutable</key><string>GarageBand</string>"
           "<key>CFBundleVersion</key><string>1.0</string></dict></plist>\n";
    const fs::path executable = bundle / "Contents/MacOS/GarageBand";
    if (!fs::exists(executable))
        fs::copy_file(StandinTarget::builtPath(), executable);
    return executable;
}

StandinTarget& MainJobRig::startTarget(const std::vector<std::string>& standinOptions)
{
    mTarget = std::make_unique<StandinTarget>(makeGarageBandBundle().native(), standinOptions);
    return *mTarget;
}

void MainJobRig::stopTarget()
{
    mTarget.reset();
}

CapturedProcess& MainJobRig::startListener(const std::string& executable)
{
    mListener = std::make_unique<CapturedProcess>(std::vector<std::string>{executable});
    return *mListener;
}

bool MainJobRig::waitForListenerStart(std::chrono::milliseconds timeout)
{
    return mListener && mListener->waitForLine("has started up.", timeout).has_value();
}

void MainJobRig::endListenersStartedOnTheBus()
{
    if (!mBus)
        return;
    const std::string ourBus = "DBUS_SESSION_BUS_ADDRESS=" + mBus->address();
    for (const auto& process : Platform::ProcFsProcessList().runningProcesses()) {
        if (process.name != "CueboltListener" || !environmentHolds(process.pid, ourBus))
            continue;
        kill(process.pid, SIGTERM);
        if (!waitUntil([&] { return ended(process.pid); }, std::chrono::seconds(10)))
            kill(process.pid, SIGKILL);
    }
}

JackSysexSender& MainJobRig::sender()
{
    if (!mSender)
        mSender = std::make_unique<JackSysexSender>();
    return *mSender;
}

bool MainJobRig::waitForSenderConnection(std::chrono::milliseconds timeout)
{
    auto& s = sender();
    return waitUntil([&] { return s.isConnectedTo(listenerInputPort()); }, timeout);
}

void MainJobRig::killJackServer()
{
    mSender.reset();
    mJack->killHard();
}

void MainJobRig::startJackServerAgain()
{
    const std::string name = mJack->serverName();
    mJack.reset(); // before its successor: it restores the environment it found
    mJack = std::make_unique<PrivateJackServer>(name, mOptions.jackServer);
}

void MainJobRig::stopPipeWire(PrivatePipeWire::Stop how)
{
    mSender.reset();
    mPipeWire->stop(how);
}

void MainJobRig::startPipeWire()
{
    mPipeWire->start();
}

std::optional<std::string> MainJobRig::nextKeyEvent(int timeoutMs)
{
    if (!mTarget)
        return std::nullopt;
    return mTarget->waitForLine([](const std::string& line) { return line.rfind("Key", 0) == 0; }, timeoutMs);
}

int MainJobRig::countKeyPresses(int keycode, int expected)
{
    int pressed = 0;
    while (pressed < expected) {
        const auto event = nextKeyEvent();
        if (!event)
            break;
        pressed += isKeyPress(*event) && keycodeOf(*event) == keycode ? 1 : 0;
    }
    return pressed;
}

int keycodeOf(const std::string& line)
{
    const auto at = line.find("keycode=");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8);
}

bool isKeyPress(const std::string& line)
{
    return line.rfind("KeyPress", 0) == 0;
}

long modifierStateOf(const std::string& line)
{
    const auto at = line.find(" state=");
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + 7, nullptr, 16);
}

} // namespace TestSupport
