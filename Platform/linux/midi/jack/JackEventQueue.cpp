// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackEventQueue.h"

#include <limits>
#include <new>

namespace Platform::Jack {
namespace {

// The packet's 16-bit length field.
constexpr std::size_t maxPacketData = std::numeric_limits<std::uint16_t>::max();

} // namespace

bool earlierFrame(std::uint64_t a, std::uint64_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)) < 0;
}

EventQueue::EventQueue(std::size_t capacityBytes) : mRing(jack_ringbuffer_create(capacityBytes))
{
    if (mRing == nullptr)
        throw std::bad_alloc();
    // Keeps the process callback from page-faulting; failing only costs that guarantee.
    jack_ringbuffer_mlock(mRing);
    mScratch.reserve(maxPacketData);
}

EventQueue::~EventQueue()
{
    jack_ringbuffer_free(mRing);
}

void EventQueue::push(std::uint64_t timeStamp, const std::uint8_t* data, std::size_t size) noexcept
{
    if (size > maxPacketData || jack_ringbuffer_write_space(mRing) < sizeof(EventHeader) + size) {
        mDropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const EventHeader header{timeStamp, static_cast<std::uint32_t>(size)};
    jack_ringbuffer_write(mRing, reinterpret_cast<const char*>(&header), sizeof header);
    jack_ringbuffer_write(mRing, reinterpret_cast<const char*>(data), size);
}

std::optional<EventQueue::EventHeader> EventQueue::completeHeader()
{
    EventHeader header{};
    // The writer puts the header in before the data: an event whose data is not all there yet
    // waits for the next signal.
    if (jack_ringbuffer_peek(mRing, reinterpret_cast<char*>(&header), sizeof header) != sizeof header ||
        jack_ringbuffer_read_space(mRing) < sizeof header + header.size)
        return std::nullopt;
    return header;
}

std::optional<std::uint64_t> EventQueue::nextTimeStamp()
{
    const auto header = completeHeader();
    return header ? std::optional(header->timeStamp) : std::nullopt;
}

bool EventQueue::popInto(MIDIPacketList& list)
{
    const auto header = completeHeader();
    if (!header)
        return false;
    jack_ringbuffer_read_advance(mRing, sizeof *header);
    mScratch.resize(header->size);
    jack_ringbuffer_read(mRing, reinterpret_cast<char*>(mScratch.data()), header->size);
    list.add(header->timeStamp, mScratch);
    return true;
}

} // namespace Platform::Jack
