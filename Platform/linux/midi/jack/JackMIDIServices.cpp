// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/JackMIDIServices.h"

#include "Platform/Log.h"
#include "common/MIDIObjectRefs.h"
#include "common/SetupChangeNotifier.h"
#include "common/SourceDirectory.h"
#include "common/WakeupFd.h"
#include "jack/JackClient.h"
#include "jack/JackEventQueue.h"
#include "jack/JackReceiver.h"
#include "jack/JackSourceIntake.h"

#include <algorithm>

namespace Platform {

JackMIDIServices::JackMIDIServices() = default;

JackMIDIServices::~JackMIDIServices()
{
    tearDown();
}

OSStatus JackMIDIServices::MIDIClientCreate(const std::string& name, MIDINotifyProc notifyProc,
                                            void* notifyRefCon, MIDIClientRef* outClient)
{
    if (mClient) {
        NSLog("a JACK MIDI client exists already; dispose of it before creating '" + name + "'");
        return kMIDIInvalidClient;
    }
    auto eventsWaiting = std::make_unique<WakeupFd>();
    auto client = Jack::Client::open(name, *eventsWaiting);
    if (!client)
        return kMIDIServerStartErr;
    mEventsWaiting = std::move(eventsWaiting);
    mClient = std::move(client);
    mSources = std::make_unique<SourceDirectory>();
    mNotifyProc = notifyProc;
    mNotifyRefCon = notifyRefCon;
    mNotifier = std::make_unique<SetupChangeNotifier>(&JackMIDIServices::graphChanged, this);
    if (!mClient->activate([this] { mNotifier->wake(); })) {
        tearDown();
        return kMIDIServerStartErr;
    }
    if (outClient != nullptr)
        *outClient = kOurClientRef;
    return noErr;
}

OSStatus JackMIDIServices::MIDISourceCreate(MIDIClientRef client, const std::string& name,
                                            MIDIEndpointRef* outSource)
{
    if (!isOurClient(client))
        return kMIDIInvalidClient;
    const std::optional<std::string> fullName = mClient->registerSource(name);
    if (!fullName)
        return kMIDIInvalidPort;
    mVirtualSource = mSources->refFor(*fullName);
    // The registration callback reports it too; this does not depend on JACK telling a client
    // about its own ports.
    mNotifier->wake();
    if (outSource != nullptr)
        *outSource = mVirtualSource;
    return noErr;
}

OSStatus JackMIDIServices::MIDIInputPortCreate(MIDIClientRef client, const std::string& portName,
                                               MIDIReadProc readProc, void* refCon, MIDIPortRef* outPort)
{
    if (!isOurClient(client))
        return kMIDIInvalidClient;
    if (!mClient->registerInput(portName))
        return kMIDIInvalidPort;
    // New sources come in through a client of their own (see JackSourceIntake.h); without it, straight.
    std::unique_ptr<Jack::Client> intake = Jack::Client::open(mClient->name() + "-intake", *mEventsWaiting);
    if (intake && !intake->registerInput(portName))
        intake.reset();
    if (!intake)
        NSLog("new MIDI sources are connected straight to the JACK client '" + mClient->name() +
              "': in jackd's default mode one that does not run can stop its input");
    std::vector<Jack::Client*> clients{mClient.get()};
    if (intake)
        clients.push_back(intake.get());
    mIntake = std::make_unique<Jack::SourceIntake>(*mClient, std::move(intake));
    // Events that arrive before the thread runs wait in the queues.
    mReceiver = std::make_unique<Jack::Receiver>(std::move(clients), *mEventsWaiting, readProc, refCon,
                                                 mDeliveredConnRefCon);
    if (outPort != nullptr)
        *outPort = kOurInputPortRef;
    return noErr;
}

ItemCount JackMIDIServices::MIDIGetNumberOfSources()
{
    if (!mClient)
        return 0;
    std::vector<std::string> present = mClient->midiSources();
    mSources->update(present);
    if (mIntake)
        mIntake->keepOnly(present);
    std::erase_if(mConnRefCons, [this](const auto& entry) { return !mSources->keyOf(entry.first); });
    updateDeliveredConnRefCon();
    return mSources->count();
}

MIDIEndpointRef JackMIDIServices::MIDIGetSource(ItemCount sourceIndex0)
{
    return mSources ? mSources->at(sourceIndex0).value_or(0) : 0;
}

OSStatus JackMIDIServices::MIDIPortConnectSource(MIDIPortRef port, MIDIEndpointRef source, void* connRefCon)
{
    if (!mReceiver || port != kOurInputPortRef)
        return kMIDIInvalidPort;
    const std::optional<std::string> name = mSources->keyOf(source);
    if (!name)
        return kMIDIUnknownEndpoint;
    if (!mIntake->admit(*name)) {
        // Its client is not active yet, most likely: activating reports the ports again.
        mConnectRefused = true;
        return kMIDIUnknownEndpoint;
    }
    mConnRefCons[source] = connRefCon;
    updateDeliveredConnRefCon();
    return noErr;
}

OSStatus JackMIDIServices::MIDIPortDisconnectSource(MIDIPortRef port, MIDIEndpointRef source)
{
    if (!mReceiver || port != kOurInputPortRef)
        return kMIDIInvalidPort;
    mConnRefCons.erase(source);
    updateDeliveredConnRefCon();
    const std::optional<std::string> name = mSources->keyOf(source);
    if (!name)
        return kMIDIUnknownEndpoint;
    mIntake->drop(*name);
    return noErr;
}

OSStatus JackMIDIServices::MIDIEndpointDispose(MIDIEndpointRef endpoint)
{
    if (!mClient || endpoint == 0 || endpoint != mVirtualSource)
        return kMIDIUnknownEndpoint;
    mClient->unregisterSource();
    mVirtualSource = 0;
    mNotifier->wake();
    return noErr;
}

OSStatus JackMIDIServices::MIDIClientDispose(MIDIClientRef client)
{
    if (!isOurClient(client))
        return kMIDIInvalidClient;
    tearDown();
    return noErr;
}

bool JackMIDIServices::serverGone() const
{
    return mClient && mClient->serverGone();
}

std::string JackMIDIServices::shutdownReason() const
{
    return serverGone() ? mClient->shutdownReason() : std::string();
}

void JackMIDIServices::graphChanged(const MIDINotification* message, void* self)
{
    auto* services = static_cast<JackMIDIServices*>(self);
    std::vector<std::string> sources = services->mClient->midiSources();
    std::sort(sources.begin(), sources.end());
    const bool gone = services->mClient->serverGone();
    // Clients and ports that are not sources come and go all the time; only a new list is a change,
    // or any change after a source refused its connection, so that the client tries it again.
    if (sources == services->mReportedSources && gone == services->mReportedServerGone &&
        !services->mConnectRefused)
        return;
    services->mConnectRefused = false;
    services->mReportedSources = std::move(sources);
    services->mReportedServerGone = gone;
    if (services->mNotifyProc != nullptr)
        services->mNotifyProc(message, services->mNotifyRefCon); // last: it may dispose of the client
}

std::uint64_t JackMIDIServices::droppedEventCount() const
{
    std::uint64_t dropped = mClient ? mClient->queue().droppedCount() : 0;
    if (mIntake && mIntake->intakeClient() != nullptr)
        dropped += mIntake->intakeClient()->queue().droppedCount();
    return dropped;
}

bool JackMIDIServices::isOurClient(MIDIClientRef client) const
{
    return mClient && client == kOurClientRef;
}

void JackMIDIServices::updateDeliveredConnRefCon()
{
    void* shared = mConnRefCons.empty() ? nullptr : mConnRefCons.begin()->second;
    const bool allSame = std::all_of(mConnRefCons.begin(), mConnRefCons.end(),
                                     [shared](const auto& entry) { return entry.second == shared; });
    mDeliveredConnRefCon = allSame ? shared : nullptr;
}

void JackMIDIServices::tearDown()
{
    // The receive thread first, which reads the clients; then the clients: once they are closed no
    // JACK callback touches the wake-up or the notifier.
    mReceiver.reset();
    mIntake.reset();
    mClient.reset();
    mNotifier.reset();
    mSources.reset();
    mEventsWaiting.reset();
    mVirtualSource = 0;
    mConnRefCons.clear();
    mDeliveredConnRefCon = nullptr;
    mReportedSources.clear();
    mReportedServerGone = false;
    mConnectRefused = false;
}

} // namespace Platform
