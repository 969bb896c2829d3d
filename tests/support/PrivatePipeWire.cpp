// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PrivatePipeWire.h"

#include "PrivateServers.h"
#include "WaitUntil.h"

#include <jack/jack.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace TestSupport {

namespace {

bool jackClientOpens()
{
    jack_status_t status;
    jack_client_t* probe = jack_client_open("cuebolt-probe", JackNoStartServer, &status);
    if (probe == nullptr)
        return false;
    jack_client_close(probe);
    return true;
}

} // namespace

std::optional<std::string> PrivatePipeWire::whyAbsent()
{
    for (const char* program : {"pipewire", "wireplumber"})
        if (!haveProgram(program))
            return std::string(program) + " is not installed";
    if (!fs::exists(fs::path(libjackFolder()) / "libjack.so.0"))
        return "PipeWire's libjack is not installed in " + libjackFolder();
    return std::nullopt;
}

std::string PrivatePipeWire::libjackFolder()
{
    return CUEBOLT_PIPEWIRE_LIBJACK_DIR;
}

bool PrivatePipeWire::thisProcessUsesIt()
{
    return std::string(jack_get_version_string()).find("PipeWire") != std::string::npos;
}

PrivatePipeWire::PrivatePipeWire() : mRuntime(mFolder.path() / "runtime")
{
    if (!thisProcessUsesIt())
        throw std::runtime_error(
            "this test program runs under jackd's libjack; run it with LD_LIBRARY_PATH=" + libjackFolder());
    fs::create_directories(mRuntime);
    fs::permissions(mRuntime, fs::perms::owner_all, fs::perm_options::replace);
    mEnvironment.set("XDG_RUNTIME_DIR", mRuntime.string());
    mEnvironment.set("PIPEWIRE_RUNTIME_DIR", std::nullopt);
    mEnvironment.set("PIPEWIRE_REMOTE", std::nullopt);
    jack_set_error_function([](const char*) {}); // the probes fail until the daemon is up
    jack_set_info_function([](const char*) {});
    start();
}

PrivatePipeWire::~PrivatePipeWire()
{
    stop();
}

void PrivatePipeWire::start()
{
    if (mDaemon)
        return;
    const int log =
        open((mFolder.path() / "daemons.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // Their state and configuration stay in the test's folder, not the user's home; no display (no
    // X11 bell module on the test's screen).
    const ChildProcess::Setup setup{.standardOutput = log,
                                    .standardError = log,
                                    .inputFromNull = true,
                                    .environment = {{"XDG_STATE_HOME", (mFolder.path() / "state").string()},
                                                    {"XDG_CONFIG_HOME", (mFolder.path() / "config").string()},
                                                    {"DISPLAY", std::nullopt}}};
    mDaemon = std::make_unique<ChildProcess>(std::vector<std::string>{"pipewire"}, setup);
    mSessionManager = std::make_unique<ChildProcess>(std::vector<std::string>{"wireplumber"}, setup);
    close(log);
    if (!waitUntil([&] { return jackClientOpens() || !mDaemon->running(); }, std::chrono::seconds(15)) ||
        !mDaemon->running()) {
        const std::string output = this->log();
        stop();
        throw std::runtime_error("pipewire did not take JACK clients; its output:\n" + output);
    }
}

void PrivatePipeWire::stop(Stop how)
{
    if (mDaemon && how == Stop::crash) {
        mDaemon->signal(SIGKILL);
        mDaemon->waitForExit(5000);
    }
    mSessionManager.reset();
    mDaemon.reset();
}

std::string PrivatePipeWire::log() const
{
    std::ifstream in(mFolder.path() / "daemons.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace TestSupport
