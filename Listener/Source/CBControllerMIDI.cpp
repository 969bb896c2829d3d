// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// MIDI input: the client, the virtual source and the input port; connections brought up to date on
// every setup change; each packet matched against the mappings and dispatched to a transport action.
#include "CBController.h"
#include "DefaultMappings.h"
#include "ListenerPaneContract.h"

#include "Platform/Log.h"
#include "Platform/StageStamps.h"

#include <algorithm>
#include <array>
#include <exception>

using namespace Platform;

namespace {

constexpr std::uint8_t kEndOfExclusive = 0xF7;

// A packet is compared as it would be with 0xF7 appended when it lacks one; comparing in place
// keeps the receive path free of allocations.
bool sysexEqualsCandidate(const PlistData& sysex, std::span<const std::uint8_t> packet)
{
    const bool appendEnd = packet.empty() || packet.back() != kEndOfExclusive;
    if (sysex.size() != packet.size() + (appendEnd ? 1 : 0))
        return false;
    if (!std::equal(packet.begin(), packet.end(), sysex.begin()))
        return false;
    return !appendEnd || sysex.back() == kEndOfExclusive;
}

const PlistData* sysexOf(const PlistValue& record)
{
    const auto* dictionary = record.getIf<PlistDictionary>();
    return dictionary ? valueFor<PlistData>(*dictionary, ListenerPaneContract::kSysexKey) : nullptr;
}

} // namespace

void readProc(const MIDIPacketList* packetList, void* readProcRefCon, void* srcConnRefCon)
{
    if (CBController* controller = CBController::liveInstance())
        controller->midiReadProcWithPacketList(packetList, readProcRefCon, srcConnRefCon);
}

void midiNotifyProc(const MIDINotification* message, void*)
{
    if (message->messageID != kMIDIMsgSetupChanged)
        return;
    if (CBController* controller = CBController::liveInstance())
        controller->MIDIUpdateConnections();
}

OSStatus CBController::MIDISetup()
{
    // A backend that cannot start its threads or allocate throws; the listener runs on without MIDI.
    try {
        OSStatus status = mServices.midi.MIDIClientCreate("CBMIDI", midiNotifyProc, nullptr, &mMIDIClient);
        if (status != noErr)
            return status;
        // Creating the source changes the setup; the notification that follows makes the first connections.
        status = mServices.midi.MIDISourceCreate(mMIDIClient, "Cuebolt", &mMIDIVirtualSource);
        if (status != noErr)
            return status;
        return mServices.midi.MIDIInputPortCreate(mMIDIClient, "Input port", readProc, nullptr, &mMIDIInPort);
    } catch (const std::exception& e) {
        NSLog(std::string("MIDI input is unavailable: ") + e.what());
        return kMIDIServerStartErr;
    }
}

void CBController::MIDIConnectToSources()
{
    const ItemCount count = mServices.midi.MIDIGetNumberOfSources();
    for (ItemCount i = 0; i < count; ++i) {
        const MIDIEndpointRef source = mServices.midi.MIDIGetSource(i);
        if (std::find(mMIDISources.begin(), mMIDISources.end(), source) != mMIDISources.end())
            continue; // reconnecting a standing connection would lose what it carries meanwhile
        // A source that refused is left out, so that the next setup change tries it again.
        if (mServices.midi.MIDIPortConnectSource(mMIDIInPort, source, nullptr) == noErr)
            mMIDISources.push_back(source);
    }
}

void CBController::MIDIDisconnectFromSources()
{
    for (MIDIEndpointRef source : mMIDISources)
        mServices.midi.MIDIPortDisconnectSource(mMIDIInPort, source);
    mMIDISources.clear();
}

void CBController::MIDIDisconnectFromGoneSources()
{
    std::vector<MIDIEndpointRef> present;
    const ItemCount count = mServices.midi.MIDIGetNumberOfSources();
    for (ItemCount i = 0; i < count; ++i)
        present.push_back(mServices.midi.MIDIGetSource(i));
    std::erase_if(mMIDISources, [&](MIDIEndpointRef source) {
        if (std::find(present.begin(), present.end(), source) != present.end())
            return false;
        mServices.midi.MIDIPortDisconnectSource(mMIDIInPort, source);
        return true;
    });
}

// Keeps every connection that still stands, so an unrelated change loses no message.
void CBController::MIDIUpdateConnections()
{
    MIDIDisconnectFromGoneSources();
    MIDIConnectToSources();
}

void CBController::MIDITearDown()
{
    MIDIDisconnectFromSources();
    if (mMIDIVirtualSource)
        mServices.midi.MIDIEndpointDispose(mMIDIVirtualSource);
    if (mMIDIClient)
        mServices.midi.MIDIClientDispose(mMIDIClient);
    mMIDIVirtualSource = 0;
    mMIDIClient = 0;
    mMIDIInPort = 0;
}

void CBController::midiReadProcWithPacketList(const MIDIPacketList* packetList, void*, void*)
{
    if (learnFrom(packetList))
        return;
    // Whole old or whole new lists, kept alive for the walk; the extra buttons come with the answer,
    // whose keys follow their order.
    const MappingList mappings = this->mappings();
    const ApplicationInUse::ChoicePointer choice = mApplicationInUse.choice();
    const auto& extraButtons = *choice->extraButtons;
    MIDIPacketListWalker(*packetList).forEachPacket([&](const MIDIPacket& packet) {
        for (std::size_t j = 0; mappings && j < mappings->size(); ++j) {
            const PlistData* sysex = sysexOf((*mappings)[j]);
            if (!sysex || !sysexEqualsCandidate(*sysex, packet.data))
                continue;
            StageStamps::mark(StageStamps::Matched);
            if (j < DefaultMappings::kFunctionNames.size())
                pressFunction(*choice, j);
            return; // the first equal record decides, even when it is beyond the six actions
        }
        for (std::size_t k = 0; k < extraButtons.size(); ++k) {
            if (sysexEqualsCandidate(extraButtons[k].sysex, packet.data)) {
                StageStamps::mark(StageStamps::Matched);
                pressExtraButton(*choice, k);
                return;
            }
        }
    });
}
