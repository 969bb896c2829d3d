// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/MIDIPacketList.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <jack/ringbuffer.h>
#include <optional>
#include <vector>

namespace Platform::Jack {

// Carries MIDI events from one JACK client's process callback to our receive thread through a
// lock-free ring buffer. An event is copied whole or dropped whole (and counted): when the ring lacks
// room, or when it is longer than a packet can hold. Time stamps are JACK frame times.
class EventQueue {
public:
    explicit EventQueue(std::size_t capacityBytes);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Real-time side: no locks, no allocation.
    void push(std::uint64_t timeStamp, const std::uint8_t* data, std::size_t size) noexcept;

    // Reader side: the time stamp of the oldest complete event, none when there is none.
    std::optional<std::uint64_t> nextTimeStamp();
    // Reader side: moves the oldest complete event into the list as one packet; false when none.
    bool popInto(MIDIPacketList& list);

    std::uint64_t droppedCount() const { return mDropped.load(std::memory_order_relaxed); }

private:
    struct EventHeader {
        std::uint64_t timeStamp;
        std::uint32_t size;
    };
    std::optional<EventHeader> completeHeader();

    jack_ringbuffer_t* mRing;
    std::atomic<std::uint64_t> mDropped{0};
    std::vector<std::uint8_t> mScratch; // reader side
};

// True when frame time a comes before b; JACK's 32-bit frame counter wraps after a day at 48 kHz.
bool earlierFrame(std::uint64_t a, std::uint64_t b);

} // namespace Platform::Jack
