// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QTimer;

namespace Platform::Jack {

class Client;

// Connects sources so that a new one never costs a steady one its events.
//
// In jackd's default (asynchronous) mode a client runs in a cycle only once every client feeding it
// has finished that cycle, and the server does not wait for late ones. A client connected to a source
// whose own client does not run (no process callback, or hung) is not run either, and every source
// connected to it loses its events for as long as that connection stands. So a new source is first
// connected to the intake, a client of its own; once the intake has run several cycles with it, the
// source moves to the main client, which carries only sources seen running. A source under which the
// intake stops running is tried again alone, and refused (one log line) if it stops the intake again:
// its client cannot send anything anyway. The intake is active only while it holds sources, since each
// active client is a thread woken every cycle.
//
// Main thread only.
class SourceIntake {
public:
    // Without an intake client every source goes straight to the main client.
    SourceIntake(Client& main, std::unique_ptr<Client> intake);
    ~SourceIntake();
    SourceIntake(const SourceIntake&) = delete;
    SourceIntake& operator=(const SourceIntake&) = delete;

    // False, with a log line, when the server refused the connection (its client is not active yet,
    // most likely). A source already taken in, or refused for stopping the intake, counts as done.
    bool admit(const std::string& source);
    void drop(const std::string& source);
    // Forgets the sources that are gone, the refused ones included.
    void keepOnly(const std::vector<std::string>& present);

    Client* intakeClient() const { return mIntake.get(); }

private:
    enum class State { Probing, ProbingAlone, WaitingToProbeAlone, OnMain, Refused };
    struct Entry {
        State state;
        // The server's frame time once the graph it runs was seen to have the connection: while the
        // graph is stopped, the server applies a change only after its client time-out.
        std::optional<std::uint32_t> inEffectAtFrame;
        std::uint64_t intakeCyclesInEffect = 0; // the intake's cycle count at that moment
    };

    bool probe(const std::string& source, Entry& entry, State state);
    void check();
    void handOver(const std::string& source);
    void onIntakeStopped();
    bool anyIn(std::initializer_list<State> states) const;
    void fitIntakeActivity();

    Client& mMain;
    std::unique_ptr<Client> mIntake;
    std::map<std::string, Entry> mSources;
    int mPostponedHandOvers = 0;
    std::unique_ptr<QObject> mMainThreadContext;
    QTimer* mCheckTimer; // owned by mMainThreadContext
};

} // namespace Platform::Jack
