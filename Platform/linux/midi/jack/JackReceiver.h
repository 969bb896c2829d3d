// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/MIDI.h"
#include "common/WakeupFd.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Jack {

class Client;

// Our receive thread: hands the events our JACK clients queued to the read proc as one packet list
// per wake, oldest first across the clients, and logs what may have cost input: events the queues
// dropped, xruns the server reported, cycles a client was not run in. Each kind gets a line at once,
// then at most one line per interval that sums up what came meanwhile.
class Receiver {
public:
    static constexpr std::chrono::seconds logInterval{10};

    // The clients' process cycles signal eventsWaiting; the first client's xruns stand for all,
    // since the server reports each xrun to every client. connRefCon is read for every batch: it may
    // change while the thread runs. The clients must outlive the receiver.
    Receiver(std::vector<Client*> clients, WakeupFd& eventsWaiting, MIDIReadProc readProc, void* readRefCon,
             const std::atomic<void*>& connRefCon);
    // Returns once the read proc has returned for the last time.
    ~Receiver();
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    // One kind of loss: what the counters said when it was last logged, and when.
    struct LossReport {
        std::uint64_t reported = 0;
        Clock::time_point loggedAt{};
        bool everLogged = false;
    };

    void run();
    // False once stopped; a time-out (for a report that is due) also returns true.
    bool waitForEvents();
    void deliver(MIDIPacketList& list);
    void reportLosses();
    void report(LossReport& report, std::uint64_t total, const std::string& lineStart,
                const std::string& lineEnd);

    std::vector<Client*> mClients;
    WakeupFd& mEventsWaiting;
    MIDIReadProc mReadProc;
    void* mReadRefCon;
    const std::atomic<void*>& mConnRefCon;
    WakeupFd mStop;
    std::atomic<bool> mStopped{false};
    LossReport mDrops;
    LossReport mXruns;
    std::vector<LossReport> mMissedCycles; // per client
    std::optional<Clock::time_point> mNextReportDue;
    std::thread mThread;
};

} // namespace Platform::Jack
