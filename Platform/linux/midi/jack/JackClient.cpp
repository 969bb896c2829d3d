// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackClient.h"

#include "Platform/Log.h"
#include "Platform/StageStamps.h"
#include "common/WakeupFd.h"
#include "jack/JackEventQueue.h"
#include "jack/JackStatus.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <jack/midiport.h>
#include <string>

namespace Platform::Jack {

std::string serverName()
{
    const char* name = std::getenv("JACK_DEFAULT_SERVER");
    return name != nullptr && *name != '\0' ? name : "default";
}

bool serverReachable()
{
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("CBMIDI-probe", JackNoStartServer, &status);
    if (probe == nullptr)
        return false;
    jack_client_close(probe);
    return true;
}

namespace {

// Room for several of the largest events JACK carries (its port buffer is about 32 KiB).
constexpr std::size_t queueBytes = 256 * 1024;

} // namespace

std::unique_ptr<Client> Client::open(const std::string& clientName, WakeupFd& eventsWaiting)
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client == nullptr) {
        NSLog("cannot reach the JACK server '" + serverName() + "' (" + describeStatus(status) + ")");
        return nullptr;
    }
    return std::unique_ptr<Client>(new Client(client, eventsWaiting));
}

Client::Client(jack_client_t* client, WakeupFd& eventsWaiting)
    : mClient(client), mName(jack_get_client_name(client)), mQueue(std::make_unique<EventQueue>(queueBytes)),
      mEventsWaiting(eventsWaiting)
{
}

Client::~Client()
{
    // Also right after a server shutdown: closing frees what the client still holds.
    jack_client_close(mClient);
}

bool Client::activate(std::function<void()> onChange)
{
    // Callbacks can be set only while the client is inactive; they stay set across activations.
    if (!mCallbacksSet) {
        mOnChange = std::move(onChange);
        jack_set_process_callback(mClient, &Client::process, this);
        jack_set_xrun_callback(mClient, &Client::xrun, this);
        if (mOnChange) {
            jack_set_port_registration_callback(mClient, &Client::portRegistered, this);
            jack_set_port_rename_callback(mClient, &Client::portRenamed, this);
        }
        jack_on_info_shutdown(mClient, &Client::serverShutDown, this);
        // jackd calls only the callback above; PipeWire's libjack calls only this one when the
        // daemon stops or dies.
        jack_on_shutdown(mClient, &Client::connectionClosed, this);
        mCallbacksSet = true;
    }
    if (jack_activate(mClient) != 0) {
        NSLog("cannot activate the JACK client '" + mName + "'; MIDI input is unavailable");
        return false;
    }
    mActive = true;
    return true;
}

void Client::deactivate()
{
    if (mActive && !mServerGone)
        jack_deactivate(mClient);
    mActive = false;
    // No cycle runs now: the next one is a first one, not one after a gap.
    mRanSinceActivation = false;
}

std::optional<std::string> Client::registerSource(const std::string& shortName)
{
    return registerPort(shortName, JackPortIsOutput, mSourcePort);
}

std::optional<std::string> Client::registerInput(const std::string& shortName)
{
    return registerPort(shortName, JackPortIsInput, mInputPort);
}

std::optional<std::string> Client::registerPort(const std::string& shortName, unsigned long flags,
                                                std::atomic<jack_port_t*>& slot)
{
    const std::string fullName = std::string(jack_get_client_name(mClient)) + ":" + shortName;
    if (slot.load() != nullptr || mServerGone) {
        NSLog("cannot register the JACK MIDI port '" + fullName +
              "': the client already has one of this kind or the server has gone");
        return std::nullopt;
    }
    jack_port_t* port = jack_port_register(mClient, shortName.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    if (port == nullptr) {
        NSLog("cannot register the JACK MIDI port '" + fullName + "'; is the name already taken?");
        return std::nullopt;
    }
    slot.store(port);
    return std::string(jack_port_name(port));
}

void Client::unregisterSource()
{
    // A cycle that loaded the port just before still finds its buffer: JACK keeps port slots in
    // shared memory.
    if (jack_port_t* port = mSourcePort.exchange(nullptr); port != nullptr && !mServerGone)
        jack_port_unregister(mClient, port);
}

std::vector<std::string> Client::midiSources() const
{
    std::vector<std::string> names;
    if (mServerGone)
        return names;
    const char** ports = jack_get_ports(mClient, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
    if (ports == nullptr)
        return names;
    for (const char** name = ports; *name != nullptr; ++name)
        names.emplace_back(*name);
    jack_free(ports);
    return names;
}

bool Client::connectToInput(const std::string& source)
{
    jack_port_t* input = mInputPort.load();
    if (input == nullptr || mServerGone)
        return false;
    const int result = jack_connect(mClient, source.c_str(), jack_port_name(input));
    if (result == 0 || result == EEXIST)
        return true;
    // An errno value for some refusals, -1 for the rest (a port or client already gone, mostly).
    const std::string reason = result > 0 ? std::strerror(result) : "returned " + std::to_string(result);
    NSLog("cannot connect the JACK port '" + source + "' to '" + jack_port_name(input) +
          "' (jack_connect: " + reason + ")");
    return false;
}

bool Client::inputConnectedTo(const std::string& source) const
{
    jack_port_t* input = mInputPort.load();
    return input != nullptr && !mServerGone && jack_port_connected_to(input, source.c_str()) > 0;
}

void Client::disconnectFromInput(const std::string& source)
{
    jack_port_t* input = mInputPort.load();
    // Fails harmlessly when the source has gone, which took its connections with it.
    if (input != nullptr && !mServerGone)
        jack_disconnect(mClient, source.c_str(), jack_port_name(input));
}

std::optional<jack_nframes_t> Client::lastCycleFrame() const
{
    if (!mRanSinceActivation.load(std::memory_order_acquire))
        return std::nullopt;
    return mLastCycleFrame.load(std::memory_order_relaxed);
}

jack_nframes_t Client::frameTime() const
{
    return jack_frame_time(mClient);
}

jack_nframes_t Client::framesSinceCycleStart() const
{
    return jack_frames_since_cycle_start(mClient);
}

jack_nframes_t Client::periodFrames() const
{
    return jack_get_buffer_size(mClient);
}

int Client::process(jack_nframes_t frames, void* self)
{
    auto* client = static_cast<Client*>(self);
    const jack_nframes_t cycleStart = jack_last_frame_time(client->mClient);
    bool wakeReader = false;
    const jack_nframes_t previous = client->mLastCycleFrame.load(std::memory_order_relaxed);
    const bool ranBefore = client->mRanSinceActivation.load(std::memory_order_relaxed);
    // A client the server woke late runs the cycles it owes back to back, each in the current cycle:
    // the input buffers are the ones it has read already, and reading them again would deliver
    // every event twice.
    if (ranBefore && cycleStart == previous)
        return 0;
    // A cycle the server did not run us in: its events never reached us.
    if (ranBefore && cycleStart - previous > frames) {
        client->mCyclesMissed.fetch_add((cycleStart - previous) / frames - 1, std::memory_order_relaxed);
        wakeReader = true;
    }
    client->mCyclesRun.fetch_add(1, std::memory_order_relaxed);
    client->mLastCycleFrame.store(cycleStart, std::memory_order_relaxed);
    client->mRanSinceActivation.store(true, std::memory_order_release);
    if (jack_port_t* source = client->mSourcePort.load(std::memory_order_acquire))
        jack_midi_clear_buffer(jack_port_get_buffer(source, frames));
    if (jack_port_t* input = client->mInputPort.load(std::memory_order_acquire)) {
        void* buffer = jack_port_get_buffer(input, frames);
        const std::uint32_t count = jack_midi_get_event_count(buffer);
        if (count > 0) {
            StageStamps::beginMessage();
            StageStamps::mark(StageStamps::JackCycle);
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0)
                client->mQueue->push(std::uint64_t(cycleStart) + event.time, event.buffer, event.size);
        }
        if (count > 0)
            StageStamps::mark(StageStamps::Queued);
        wakeReader = wakeReader || count > 0;
    }
    if (wakeReader)
        client->mEventsWaiting.signal();
    return 0;
}

int Client::xrun(void* self)
{
    auto* client = static_cast<Client*>(self);
    client->mXruns.fetch_add(1, std::memory_order_relaxed);
    client->mEventsWaiting.signal();
    return 0;
}

void Client::portRegistered(jack_port_id_t, int, void* self)
{
    static_cast<Client*>(self)->changed();
}

void Client::portRenamed(jack_port_id_t, const char*, const char*, void* self)
{
    static_cast<Client*>(self)->changed();
}

void Client::serverShutDown(jack_status_t, const char* reason, void* self)
{
    auto* client = static_cast<Client*>(self);
    client->mShutdownReason = reason != nullptr ? reason : "no reason given";
    client->mServerGone.store(true, std::memory_order_release);
    client->changed();
}

void Client::connectionClosed(void* self)
{
    if (!static_cast<Client*>(self)->serverGone())
        serverShutDown(JackFailure, "the server closed the connection", self);
}

void Client::changed()
{
    if (mOnChange)
        mOnChange();
}

} // namespace Platform::Jack
