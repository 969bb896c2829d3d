// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

// Private servers for integration and end-to-end tests. Each one starts its own instance, points
// this process's environment at it (so children inherit it) and stops it when destroyed, also when
// a test fails.

#include "ChildProcess.h"
#include "ScopedEnvironmentVariable.h"

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

bool haveProgram(const std::string& name);

// dbus-daemon --session; sets DBUS_SESSION_BUS_ADDRESS.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    const std::string& address() const { return mAddress; }

private:
    std::string mAddress;
    ScopedEnvironment mEnvironment;
    std::unique_ptr<ChildProcess> mDaemon;
};

// Xvfb on a free display; sets DISPLAY.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    const std::string& display() const { return mDisplay; }

private:
    std::string mDisplay;
    ScopedEnvironment mEnvironment;
    std::unique_ptr<ChildProcess> mServer;
};

// A window manager on $DISPLAY, ready once it owns the screen: openbox, or metacity, which keeps
// applications from stealing the focus. Tests of the main job run under one with another window
// focused, because that is where users are.
class PrivateWindowManager {
public:
    enum class Kind { Openbox, Metacity };

    explicit PrivateWindowManager(Kind kind);
    ~PrivateWindowManager();
    static std::string programName(Kind kind);

private:
    std::unique_ptr<ChildProcess> mProcess;
};

// How a PrivateJackServer runs. By default as users run jackd: asynchronous (a client that has not
// finished its cycle when the next one starts loses that cycle, and the tests must see what that
// costs) and real-time where the system allows it (without it, jackd waits 500 ms instead of two
// periods before it applies a graph change to a graph that did not finish, and on a busy machine its
// clients miss cycles of their own).
struct JackServerSettings {
    // --sync: the server waits for every client, up to its client time-out, before the next cycle. A
    // late client then delays the cycle instead of losing it, or of having its signal for one cycle
    // count towards the next (JACK2's activation counters are not per cycle), which runs it before its
    // source and makes it read the source's last events twice. Only for a test that measures something
    // else than what JACK does with late clients, saying why.
    bool synchronous = false;
    unsigned periodFrames = 256;
    // Off: --no-realtime, whose client time-out is 500 ms.
    bool realtime = true;
};

// jackd -d dummy under a unique server name, at 48 kHz; sets JACK_DEFAULT_SERVER. The first one of
// a process moves it to a /dev/shm of its own (see PrivateSharedMemory.h).
class PrivateJackServer {
public:
    static constexpr unsigned sampleRate = 48000;
    static constexpr unsigned periodFrames = JackServerSettings{}.periodFrames;

    explicit PrivateJackServer(JackServerSettings settings = {});
    // A server of this name: the one killHard() ended, started again.
    explicit PrivateJackServer(const std::string& name, JackServerSettings settings = {});
    ~PrivateJackServer();
    // SIGKILL, as a crash would: the server tells no client and tidies nothing up.
    void killHard();
    const std::string& serverName() const { return mName; }

private:
    std::string mName;
    ScopedEnvironment mEnvironment;
    std::unique_ptr<ChildProcess> mServer;
};

} // namespace TestSupport
