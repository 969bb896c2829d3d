// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers

// The built listener left alone for 60 s with the display, JACK server, session bus and the
// stand-in GarageBand running: its CPU use over that minute (utime + stime from /proc) and its
// resident memory at the start and the end; beside it, over the same minute, jack_midi_dump
// connected to the same sender and a bare JACK client (one MIDI input, a process callback that does
// nothing: what any client costs the server's cycle).
//
//   bench_idle                        on jackd -d dummy
//   pw-jack bench_idle --pipewire     on PipeWire's JACK graph (private pipewire and wireplumber)

#include "BenchReport.h"
#include "JackMidiDump.h"
#include "MainJobRig.h"
#include "WaitUntil.h"

#include <jack/jack.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kIdle = 60s;

struct ProcessSample {
    std::chrono::steady_clock::time_point at;
    double cpuSeconds = 0; // user + system
    // VmRSS and its parts; the JACK server's shared memory segment, mapped by every client, is
    // most of the shared part.
    long rssKiB = 0;
    long anonKiB = 0;
    long fileKiB = 0;
    long shmemKiB = 0;
};

void readKiB(const std::string& line, const char* key, long& into)
{
    if (line.rfind(key, 0) == 0)
        into = std::stol(line.substr(std::string(key).size()));
}

// None when the process is gone.
std::optional<ProcessSample> sample(pid_t pid)
{
    ProcessSample result{std::chrono::steady_clock::now()};
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream statFile(base + "/stat");
    std::string stat;
    if (!std::getline(statFile, stat))
        return std::nullopt;
    // The command name may hold spaces and parentheses; the fields after it are plain numbers.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 2));
    std::string skipped;
    for (int field = 3; field < 14; ++field) // state .. cmajflt
        fields >> skipped;
    unsigned long long utime = 0, stime = 0;
    if (!(fields >> utime >> stime))
        return std::nullopt;
    result.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));

    std::ifstream status(base + "/status");
    for (std::string line; std::getline(status, line);) {
        readKiB(line, "VmRSS:", result.rssKiB);
        readKiB(line, "RssAnon:", result.anonKiB);
        readKiB(line, "RssFile:", result.fileKiB);
        readKiB(line, "RssShmem:", result.shmemKiB);
    }
    return result;
}

// The bare client: runs until SIGTERM.
int runBareJackClient()
{
    jack_status_t status;
    jack_client_t* client = jack_client_open("cb-bare-client", JackNoStartServer, &status);
    if (client == nullptr)
        return 1;
    jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(
        client, [](jack_nframes_t, void*) { return 0; }, nullptr);
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);
    if (jack_activate(client) != 0)
        return 1;
    int signal = 0;
    sigwait(&terminate, &signal);
    jack_client_close(client);
    return 0;
}

std::string selfPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, std::size_t(length)) : "bench_idle";
}

void printCPU(const char* who, const ProcessSample& start, const ProcessSample& end)
{
    const double wall = std::chrono::duration<double>(end.at - start.at).count();
    std::printf("%-16s CPU over %.1f s: %.3f s = %.2f %% of one core (%.2f s of CPU since its start)\n", who,
                wall, end.cpuSeconds - start.cpuSeconds, 100.0 * (end.cpuSeconds - start.cpuSeconds) / wall,
                end.cpuSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--bare-jack-client") == 0)
        return runBareJackClient();
    const bool pipeWire = argc == 2 && std::strcmp(argv[1], "--pipewire") == 0;
    if (argc > 1 && !pipeWire) {
        std::fprintf(stderr, "usage: bench_idle [--pipewire]\n");
        return 2;
    }
    Bench::printHeader(
        pipeWire ? "bench_idle --pipewire: the listener left alone for 60 s on PipeWire's JACK graph"
                 : "bench_idle: the listener left alone for 60 s on jackd -d dummy");
    try {
        TestSupport::MainJobRig rig({.windowManager = std::nullopt, .pipeWire = pipeWire});
        rig.startTarget();
        auto& listener = rig.startListener();
        if (!rig.waitForListenerStart() || !rig.waitForSenderConnection()) {
            std::fprintf(stderr, "the listener did not start or did not connect to the MIDI graph\n");
            return 1;
        }
        TestSupport::JackMidiDump dump("cb-idle-dump");
        TestSupport::ChildProcess bare({selfPath(), "--bare-jack-client"}, {.inputFromNull = true});
        // Both hear the sender, as the listener does; the bare client's port appears once it is active.
        const std::string source = rig.sender().portName();
        for (const std::string& input : {dump.inputPort(), std::string("cb-bare-client:in")})
            if (!TestSupport::waitUntil(
                    [&] {
                        return TestSupport::runsToSuccess({"jack_connect", source, input});
                    },
                    10s)) {
                std::fprintf(stderr, "cannot connect %s to %s\n", source.c_str(), input.c_str());
                return 1;
            }
        const auto start = sample(listener.pid());
        const auto dumpStart = sample(dump.pid());
        const auto bareStart = sample(bare.pid());
        std::this_thread::sleep_for(kIdle);
        const auto end = sample(listener.pid());
        const auto dumpEnd = sample(dump.pid());
        const auto bareEnd = sample(bare.pid());
        if (!start || !end) {
            std::fprintf(stderr, "the listener went away while idle\n");
            return 1;
        }
        printCPU("listener:", *start, *end);
        for (const auto& [when, at] : {std::pair{"start", *start}, std::pair{"end", *end}})
            std::printf("VmRSS at the %-5s %6ld KiB (anonymous %ld, files %ld, shared memory %ld)\n", when,
                        at.rssKiB, at.anonKiB, at.fileKiB, at.shmemKiB);
        if (dumpStart && dumpEnd)
            printCPU("jack_midi_dump:", *dumpStart, *dumpEnd);
        if (bareStart && bareEnd)
            printCPU("bare client:", *bareStart, *bareEnd);
        std::printf("%s at the end\n", Bench::loadAverage().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_idle: %s\n", e.what());
        return 1;
    }
}
