// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class JackSysexSender;

// JACK clients coming and going as on a busy desktop, on a thread of their own: each cycle opens a
// client with one MIDI output and one MIDI input, activates it, connects its output to the given
// input ports (as a patchbay would; the listener connects itself), keeps it a while and closes it.
// Every other client has no process callback, like a client that only manages ports: in jackd's
// default mode such a source stops every client connected to it.
class JackClientChurn {
public:
    struct Options {
        int cycles = 40;
        std::chrono::milliseconds alive{400};
        std::chrono::milliseconds between{100};
        std::vector<std::string> connectTo;
    };

    explicit JackClientChurn(Options options);
    // Waits for the cycle under way.
    ~JackClientChurn();
    JackClientChurn(const JackClientChurn&) = delete;
    JackClientChurn& operator=(const JackClientChurn&) = delete;

    bool finished() const { return mFinished.load(); }
    // Clients the server refused to open, activate or connect; a loaded server does now and then.
    int refused() const { return mRefused.load(); }

private:
    void run();

    Options mOptions;
    std::atomic<bool> mFinished{false};
    std::atomic<bool> mStopping{false};
    std::atomic<int> mRefused{0};
    std::thread mThread;
};

// Sends the message every interval until done() says so (checked before each send) and at least
// minimum times; returns how many it sent.
int sendSteadily(JackSysexSender& sender, const std::vector<std::uint8_t>& message,
                 std::chrono::milliseconds interval, int minimum, const std::function<bool()>& done);

} // namespace TestSupport
