// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/MIDI.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace Platform {

class JackMIDIServices;
namespace Jack {
class ServerWatcher;
}

// MIDI services that keep to "JACK when a server runs, else the ALSA sequencer" for the whole run.
// When the JACK server goes away they log one line, move to the ALSA sequencer and watch for the
// server to come back, then move back. The client, its virtual source and its input port are made
// again on the backend moved to, and each move ends with a setup-changed notification, so the client
// connects to the sources of the new backend. Endpoint handles are never reused across backends: a
// handle of the old backend names no source of the new one. Never both backends at once.
//
// The client exists even while neither backend can be opened (no JACK server, no ALSA sequencer),
// so that MIDI input starts once a JACK server does. Create, call and destroy on the main thread.
class SwitchingMIDIServices final : public MIDIServices {
public:
    enum class Backend { none, jack, alsa };

    SwitchingMIDIServices();
    ~SwitchingMIDIServices() override;
    SwitchingMIDIServices(const SwitchingMIDIServices&) = delete;
    SwitchingMIDIServices& operator=(const SwitchingMIDIServices&) = delete;

    OSStatus MIDIClientCreate(const std::string& name, MIDINotifyProc notifyProc, void* notifyRefCon,
                              MIDIClientRef* outClient) override;
    OSStatus MIDISourceCreate(MIDIClientRef client, const std::string& name,
                              MIDIEndpointRef* outSource) override;
    OSStatus MIDIInputPortCreate(MIDIClientRef client, const std::string& portName, MIDIReadProc readProc,
                                 void* refCon, MIDIPortRef* outPort) override;
    ItemCount MIDIGetNumberOfSources() override;
    MIDIEndpointRef MIDIGetSource(ItemCount sourceIndex0) override;
    OSStatus MIDIPortConnectSource(MIDIPortRef port, MIDIEndpointRef source, void* connRefCon) override;
    OSStatus MIDIPortDisconnectSource(MIDIPortRef port, MIDIEndpointRef source) override;
    OSStatus MIDIEndpointDispose(MIDIEndpointRef endpoint) override;
    OSStatus MIDIClientDispose(MIDIClientRef client) override;

    Backend backend() const;

private:
    struct ClientRequest {
        std::string name;
        MIDINotifyProc notifyProc;
        void* notifyRefCon;
    };
    struct PortRequest {
        std::string name;
        MIDIReadProc readProc;
        void* refCon;
    };

    // Every backend's notify proc: a JACK server that has gone starts the move to ALSA, every
    // other change goes on to the client.
    static void backendChanged(const MIDINotification* message, void* self);
    void moveToAlsa();
    void moveToJack();
    bool openJack();
    void openAlsa();
    bool makeClientOn(MIDIServices& backend);
    void closeBackend();
    void notifyClient();
    MIDIEndpointRef outerRef(MIDIEndpointRef inner);
    std::optional<MIDIEndpointRef> innerRef(MIDIEndpointRef outer) const;

    std::optional<ClientRequest> mClientRequest;
    std::optional<std::string> mSourceName;
    std::optional<PortRequest> mPortRequest;
    MIDIEndpointRef mVirtualSource = 0; // as MIDISourceCreate handed it out

    std::unique_ptr<MIDIServices> mBackend;
    JackMIDIServices* mJack = nullptr; // mBackend while it is JACK
    MIDIClientRef mBackendClient = 0;
    MIDIPortRef mBackendPort = 0;
    MIDIEndpointRef mBackendVirtualSource = 0;
    std::map<MIDIEndpointRef, MIDIEndpointRef> mOuterByInner; // the current backend's handles only
    MIDIEndpointRef mNextOuterRef = 1;
    bool mMovePending = false;

    std::unique_ptr<QObject> mMainThreadContext;
    std::unique_ptr<Jack::ServerWatcher> mWatcher;
};

} // namespace Platform
