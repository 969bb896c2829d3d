// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

// The kernel's ALSA sequencer as the tests inside the qemu guest meet it: two virtual MIDI cards
// (snd-virmidi enable=1,1) whose raw devices turn written bytes into sequencer events of their
// clients, cards unbound and bound through sysfs as a device unplugged and plugged, and sequencer
// clients of the test's own.

#include <alsa/asoundlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KernelTest {

using Bytes = std::vector<std::uint8_t>;

// Loads snd-seq and snd-virmidi with two cards once; false (with the reason on stderr) when impossible.
bool loadVirtualCards();

// Writes bytes to the first raw MIDI device of a virtual card, as a device would send them.
void writeRawMIDI(int card, const Bytes& bytes);

// Unplugs and plugs a virtual card: its sequencer clients go away and come back.
void unbindCard(int card);
void bindCard(int card);

// "client:port" of the first port of a virtual card's first client; none while it is unbound.
std::optional<std::string> cardSourceAddress(int card);

// A sequencer client of the test's own.
class SequencerClient {
public:
    explicit SequencerClient(const std::string& name);
    ~SequencerClient();
    SequencerClient(const SequencerClient&) = delete;
    SequencerClient& operator=(const SequencerClient&) = delete;

    // A source port of this client; its events go to its subscribers.
    int createSource(const std::string& name);
    // Sends one System Exclusive event from the source; the kernel's error code (0 on success).
    int sendSysex(int port, const Bytes& bytes);
    // Subscribes an input port of this client to the source "client:port".
    void listenTo(const std::string& source);
    // How many events reached that input port since the last call, without waiting.
    int takeEventCount();
    // Whether a client of that name subscribes to the source "client:port".
    bool isSubscribedBy(const std::string& source, const std::string& subscriberName) const;

private:
    snd_seq_t* mSeq = nullptr;
};

// Opens the sequencer and closes it again, as `aconnect -l` does.
void openAndCloseSequencer();

} // namespace KernelTest
