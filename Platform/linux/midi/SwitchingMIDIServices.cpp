// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/SwitchingMIDIServices.h"

#include "Platform/Linux/AlsaMIDIServices.h"
#include "Platform/Linux/JackMIDIServices.h"
#include "Platform/Log.h"
#include "common/MIDIObjectRefs.h"
#include "jack/JackClient.h"
#include "jack/JackServer.h"
#include "jack/JackServerWatcher.h"

#include <QObject>
#include <utility>

namespace Platform {

SwitchingMIDIServices::SwitchingMIDIServices()
    : mMainThreadContext(std::make_unique<QObject>()),
      mWatcher(std::make_unique<Jack::ServerWatcher>([this] { moveToJack(); }))
{
}

SwitchingMIDIServices::~SwitchingMIDIServices()
{
    mWatcher->stop();
    closeBackend();
}

OSStatus SwitchingMIDIServices::MIDIClientCreate(const std::string& name, MIDINotifyProc notifyProc,
                                                 void* notifyRefCon, MIDIClientRef* outClient)
{
    if (mClientRequest) {
        NSLog("a MIDI client exists already; dispose of it before creating '" + name + "'");
        return kMIDIInvalidClient;
    }
    mClientRequest = ClientRequest{name, notifyProc, notifyRefCon};
    const std::string server = Jack::serverDescription();
    if (Jack::serverReachable() && openJack()) {
        NSLog("using " + server + " for MIDI");
    } else {
        NSLog("cannot reach " + server + "; using the ALSA sequencer");
        openAlsa();
        mWatcher->start();
    }
    if (outClient != nullptr)
        *outClient = kOurClientRef;
    return noErr;
}

OSStatus SwitchingMIDIServices::MIDISourceCreate(MIDIClientRef client, const std::string& name,
                                                 MIDIEndpointRef* outSource)
{
    if (!mClientRequest || client != kOurClientRef || mSourceName)
        return kMIDIInvalidClient;
    if (mBackend) {
        const OSStatus status = mBackend->MIDISourceCreate(mBackendClient, name, &mBackendVirtualSource);
        if (status != noErr)
            return status;
        mVirtualSource = outerRef(mBackendVirtualSource);
    } else {
        mVirtualSource = mNextOuterRef++; // listed under a handle of its own once a backend opens
    }
    mSourceName = name;
    if (outSource != nullptr)
        *outSource = mVirtualSource;
    return noErr;
}

OSStatus SwitchingMIDIServices::MIDIInputPortCreate(MIDIClientRef client, const std::string& portName,
                                                    MIDIReadProc readProc, void* refCon, MIDIPortRef* outPort)
{
    if (!mClientRequest || client != kOurClientRef || mPortRequest)
        return kMIDIInvalidClient;
    if (mBackend) {
        const OSStatus status =
            mBackend->MIDIInputPortCreate(mBackendClient, portName, readProc, refCon, &mBackendPort);
        if (status != noErr)
            return status;
    }
    mPortRequest = PortRequest{portName, readProc, refCon};
    if (outPort != nullptr)
        *outPort = kOurInputPortRef;
    return noErr;
}

ItemCount SwitchingMIDIServices::MIDIGetNumberOfSources()
{
    return mBackend ? mBackend->MIDIGetNumberOfSources() : 0;
}

MIDIEndpointRef SwitchingMIDIServices::MIDIGetSource(ItemCount sourceIndex0)
{
    const MIDIEndpointRef inner = mBackend ? mBackend->MIDIGetSource(sourceIndex0) : 0;
    return inner != 0 ? outerRef(inner) : 0;
}

OSStatus SwitchingMIDIServices::MIDIPortConnectSource(MIDIPortRef port, MIDIEndpointRef source,
                                                      void* connRefCon)
{
    if (!mPortRequest || port != kOurInputPortRef)
        return kMIDIInvalidPort;
    const std::optional<MIDIEndpointRef> inner = innerRef(source);
    if (!inner)
        return kMIDIUnknownEndpoint;
    return mBackend->MIDIPortConnectSource(mBackendPort, *inner, connRefCon);
}

OSStatus SwitchingMIDIServices::MIDIPortDisconnectSource(MIDIPortRef port, MIDIEndpointRef source)
{
    if (!mPortRequest || port != kOurInputPortRef)
        return kMIDIInvalidPort;
    const std::optional<MIDIEndpointRef> inner = innerRef(source);
    if (!inner)
        return kMIDIUnknownEndpoint;
    return mBackend->MIDIPortDisconnectSource(mBackendPort, *inner);
}

OSStatus SwitchingMIDIServices::MIDIEndpointDispose(MIDIEndpointRef endpoint)
{
    if (!mSourceName || endpoint != mVirtualSource)
        return kMIDIUnknownEndpoint;
    OSStatus status = noErr;
    if (mBackend && mBackendVirtualSource != 0)
        status = mBackend->MIDIEndpointDispose(mBackendVirtualSource);
    mSourceName.reset();
    mVirtualSource = 0;
    mBackendVirtualSource = 0;
    return status;
}

OSStatus SwitchingMIDIServices::MIDIClientDispose(MIDIClientRef client)
{
    if (!mClientRequest || client != kOurClientRef)
        return kMIDIInvalidClient;
    mWatcher->stop();
    closeBackend();
    mClientRequest.reset();
    mSourceName.reset();
    mPortRequest.reset();
    mVirtualSource = 0;
    return noErr;
}

SwitchingMIDIServices::Backend SwitchingMIDIServices::backend() const
{
    if (!mBackend)
        return Backend::none;
    return mJack != nullptr ? Backend::jack : Backend::alsa;
}

void SwitchingMIDIServices::backendChanged(const MIDINotification* message, void* self)
{
    auto* services = static_cast<SwitchingMIDIServices*>(self);
    if (services->mJack != nullptr && services->mJack->serverGone()) {
        // Not from inside the backend's own notification: the move closes that backend.
        if (!std::exchange(services->mMovePending, true))
            QMetaObject::invokeMethod(
                services->mMainThreadContext.get(), [services] { services->moveToAlsa(); },
                Qt::QueuedConnection);
        return;
    }
    const ClientRequest& client = *services->mClientRequest;
    if (client.notifyProc != nullptr)
        client.notifyProc(message, client.notifyRefCon);
}

void SwitchingMIDIServices::moveToAlsa()
{
    mMovePending = false;
    if (mJack == nullptr)
        return; // the client was disposed of meanwhile
    NSLog(Jack::serverDescription() + " shut down (" + mJack->shutdownReason() +
          "); using the ALSA sequencer until it runs again");
    closeBackend();
    openAlsa();
    mWatcher->start();
    notifyClient();
}

void SwitchingMIDIServices::moveToJack()
{
    closeBackend(); // the ALSA sequencer first: never both
    if (openJack()) {
        NSLog(Jack::serverDescription() + " runs; using it for MIDI");
    } else {
        openAlsa();
        mWatcher->start();
    }
    notifyClient();
}

bool SwitchingMIDIServices::openJack()
{
    auto jack = std::make_unique<JackMIDIServices>();
    if (!makeClientOn(*jack))
        return false;
    mJack = jack.get();
    mBackend = std::move(jack);
    return true;
}

void SwitchingMIDIServices::openAlsa()
{
    auto alsa = std::make_unique<AlsaMIDIServices>();
    if (makeClientOn(*alsa))
        mBackend = std::move(alsa);
}

bool SwitchingMIDIServices::makeClientOn(MIDIServices& backend)
{
    if (backend.MIDIClientCreate(mClientRequest->name, &SwitchingMIDIServices::backendChanged, this,
                                 &mBackendClient) != noErr)
        return false;
    // The backend logs what fails below; the client then runs without that object, as at start-up.
    if (mSourceName)
        backend.MIDISourceCreate(mBackendClient, *mSourceName, &mBackendVirtualSource);
    if (mPortRequest)
        backend.MIDIInputPortCreate(mBackendClient, mPortRequest->name, mPortRequest->readProc,
                                    mPortRequest->refCon, &mBackendPort);
    return true;
}

void SwitchingMIDIServices::closeBackend()
{
    mBackend.reset();
    mJack = nullptr;
    mOuterByInner.clear();
    mBackendClient = 0;
    mBackendPort = 0;
    mBackendVirtualSource = 0;
}

void SwitchingMIDIServices::notifyClient()
{
    const MIDINotification message{kMIDIMsgSetupChanged, sizeof(MIDINotification)};
    if (mClientRequest && mClientRequest->notifyProc != nullptr)
        mClientRequest->notifyProc(&message, mClientRequest->notifyRefCon);
}

MIDIEndpointRef SwitchingMIDIServices::outerRef(MIDIEndpointRef inner)
{
    const auto [it, inserted] = mOuterByInner.try_emplace(inner, mNextOuterRef);
    if (inserted)
        ++mNextOuterRef;
    return it->second;
}

std::optional<MIDIEndpointRef> SwitchingMIDIServices::innerRef(MIDIEndpointRef outer) const
{
    for (const auto& [inner, mapped] : mOuterByInner)
        if (mapped == outer)
            return inner;
    return std::nullopt;
}

} // namespace Platform
