// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The main job, shown: the listener on a private display, JACK server and session bus (with --live,
// this machine's own where they answer), the six default messages played into the MIDI graph, and
// every key press the stand-in "GarageBand" window received. The servers' own output goes to the
// log file named by --servers-log.
//
// usage: cuebolt-demo [--live] [--servers-log FILE]
#include "MainJobRig.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace TestSupport;

namespace {

struct Function {
    const char* name;
    std::uint8_t number;
};

constexpr Function kFunctions[] = {{"go to the beginning", 1},
                                   {"rewind", 2},
                                   {"play / stop", 3},
                                   {"forward", 4},
                                   {"cycle", 5},
                                   {"record", 6}};

// While it lives, this process's standard output and error go to a log file, and so do those of
// the servers it starts, which keep writing there after it ends.
class OutputToLog {
public:
    explicit OutputToLog(const std::string& file)
    {
        const int log = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log < 0)
            throw std::runtime_error("cannot write " + file + ": " + std::strerror(errno));
        std::cout.flush();
        std::fflush(nullptr);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close(log);
    }
    ~OutputToLog()
    {
        std::cout.flush();
        std::fflush(nullptr);
        dup2(mOut, STDOUT_FILENO);
        dup2(mErr, STDERR_FILENO);
        close(mOut);
        close(mErr);
    }

private:
    int mOut = dup(STDOUT_FILENO);
    int mErr = dup(STDERR_FILENO);
};

// "2026-12-13 06:47:14.699 CueboltListener[377] using ..." without the date, time and process.
std::string withoutDate(const std::string& line)
{
    const auto process = line.find("] ");
    return process == std::string::npos ? line : line.substr(process + 2);
}

// "KeyPress keycode=65 keysym=space state=0x0 time_us=…" as "space pressed".
std::string describeKeyEvent(const std::string& line)
{
    const auto at = line.find("keysym=");
    const std::string keysym =
        at == std::string::npos ? "?" : line.substr(at + 7, line.find(' ', at) - at - 7);
    return keysym + (isKeyPress(line) ? " pressed" : " released");
}

} // namespace

int main(int argc, char** argv)
{
    bool live = false;
    std::string serversLog = "cuebolt-demo-servers.log";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--live") == 0) {
            live = true;
        } else if (std::strcmp(argv[i], "--servers-log") == 0 && i + 1 < argc) {
            serversLog = argv[++i];
        } else {
            std::cerr << "usage: cuebolt-demo [--live] [--servers-log FILE]\n";
            return 2;
        }
    }
    try {
        std::unique_ptr<MainJobRig> rig;
        {
            OutputToLog redirect(serversLog);
            rig = std::make_unique<MainJobRig>(MainJobRig::Options{.useMachineServers = live,
                                                                   .windowManager = std::nullopt,
                                                                   .privateSettings = true,
                                                                   .jack = true,
                                                                   .desktop = nullptr});
        }
        std::string started;
        for (const auto& server : rig->serversStarted())
            started += (started.empty() ? "" : ", ") + server;
        std::cout << "started " << started << " (their output: " << serversLog << ")\n";
        rig->startTarget();
        rig->startListener();
        const bool listening = rig->waitForListenerStart() && rig->waitForSenderConnection();
        std::cout << "started the stand-in GarageBand window and the listener, which says:\n";
        for (const auto& line : rig->listener()->lines())
            if (const std::string said = withoutDate(line); said.rfind("{function", 0) != 0)
                std::cout << "  " << said << "\n";
        if (!listening) {
            std::cerr << "the listener did not start or did not connect to the MIDI graph\n";
            return 1;
        }

        int received = 0;
        for (const auto& function : kFunctions) {
            char message[64];
            std::snprintf(message, sizeof message,
                          "F0 7D %02X F7  %-20s GarageBand received:", function.number, function.name);
            rig->sender().send({{0xF0, 0x7D, function.number, 0xF7}});
            std::cout << message;
            for (int event = 0; event < 2; ++event) {
                const auto key = rig->nextKeyEvent(5000);
                std::cout << (event ? ", " : " ") << (key ? describeKeyEvent(*key) : std::string("nothing"));
                received += key.has_value();
            }
            std::cout << "\n";
        }
        std::cout << received << " of 12 key events received; stopping what was started\n";
        return received == 12 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "cuebolt-demo: " << e.what() << "\n";
        return 1;
    }
}
