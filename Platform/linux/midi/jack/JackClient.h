// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <jack/jack.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class WakeupFd;
}

namespace Platform::Jack {

class EventQueue;

// The server named by JACK_DEFAULT_SERVER, which libjack honours, else "default".
std::string serverName();
// True when a client can open on that server without starting one.
bool serverReachable();

// One JACK client with at most one MIDI output port (our virtual source) and one MIDI input port.
// Its process cycle queues the input events, clears the output, notes the frame time it ran at and
// counts the cycles it missed. The server's xrun reports are counted too. Whatever may have cost input (a
// missed cycle, an xrun, a full queue) wakes the reader, which reports it. Every other callback only calls
// onChange, since JACK forbids connecting from inside a callback.
class Client {
public:
    // Does not start a server; none, and a log line, when none answers. Each cycle that queued events
    // signals eventsWaiting, which must outlive the client.
    static std::unique_ptr<Client> open(const std::string& clientName, WakeupFd& eventsWaiting);
    // Closes the client: no callback runs once this returns.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // onChange runs on a JACK thread whenever ports come, go or change names, and when the server
    // shuts down. A client's arrival alone changes no source: its ports are reported one by one, and
    // so is their removal when it quits.
    // Without onChange the client only listens: ports that come and go are another client's concern.
    // onChange is taken at the first activation; later ones (after deactivate) keep it.
    bool activate(std::function<void()> onChange);
    // Takes the client out of the graph; its ports stay. Returns once the server has done so.
    void deactivate();
    bool active() const { return mActive; }

    // Each returns the port's full name; none, and a log line, on failure.
    std::optional<std::string> registerSource(const std::string& shortName);
    std::optional<std::string> registerInput(const std::string& shortName);
    void unregisterSource();

    bool serverGone() const { return mServerGone.load(std::memory_order_acquire); }
    // What the server said when it shut down; read once serverGone() is true.
    const std::string& shutdownReason() const { return mShutdownReason; }

    // Every MIDI output port of the graph, ours included; none once the server has gone.
    std::vector<std::string> midiSources() const;
    bool connectToInput(const std::string& source);
    void disconnectFromInput(const std::string& source);
    // Whether the graph the server runs now has the connection (a new one takes effect at the start
    // of a later cycle). May wait one period while a graph change is pending.
    bool inputConnectedTo(const std::string& source) const;

    const std::string& name() const { return mName; }
    EventQueue& queue() { return *mQueue; }
    // Counters the process cycle and the server's xrun reports keep; read from any thread. A late
    // client runs the cycles it owes back to back, all in the current cycle: they count as one, and
    // only the first reads the input.
    std::uint64_t cyclesRun() const { return mCyclesRun.load(std::memory_order_relaxed); }
    std::uint64_t cyclesMissed() const { return mCyclesMissed.load(std::memory_order_relaxed); }
    std::uint64_t xruns() const { return mXruns.load(std::memory_order_relaxed); }
    // The frame time at which the last cycle it ran began; none before the first since activation.
    std::optional<jack_nframes_t> lastCycleFrame() const;
    // The server's frame time now, frames since the current cycle began, and the period.
    jack_nframes_t frameTime() const;
    jack_nframes_t framesSinceCycleStart() const;
    jack_nframes_t periodFrames() const;

private:
    Client(jack_client_t* client, WakeupFd& eventsWaiting);

    static int process(jack_nframes_t frames, void* self);
    static int xrun(void* self);
    static void portRegistered(jack_port_id_t port, int registered, void* self);
    static void portRenamed(jack_port_id_t port, const char* oldName, const char* newName, void* self);
    static void serverShutDown(jack_status_t code, const char* reason, void* self);
    static void connectionClosed(void* self);
    void changed();
    std::optional<std::string> registerPort(const std::string& shortName, unsigned long flags,
                                            std::atomic<jack_port_t*>& slot);

    jack_client_t* mClient;
    std::string mName;
    std::unique_ptr<EventQueue> mQueue;
    WakeupFd& mEventsWaiting;
    std::function<void()> mOnChange;
    bool mActive = false;
    bool mCallbacksSet = false;
    // Written by the process thread: the frame time of the last cycle run, to see the ones skipped.
    std::atomic<bool> mRanSinceActivation{false};
    std::atomic<jack_nframes_t> mLastCycleFrame{0};
    std::atomic<std::uint64_t> mCyclesRun{0};
    std::atomic<std::uint64_t> mCyclesMissed{0};
    std::atomic<std::uint64_t> mXruns{0};
    std::atomic<jack_port_t*> mSourcePort{nullptr};
    std::atomic<jack_port_t*> mInputPort{nullptr};
    std::atomic<bool> mServerGone{false};
    std::string mShutdownReason; // written before mServerGone turns true
};

} // namespace Platform::Jack
