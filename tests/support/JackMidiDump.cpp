// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "JackMidiDump.h"

#include "WaitUntil.h"

#include <cstdio>
#include <jack/jack.h>
#include <stdexcept>

namespace TestSupport {

JackMidiDump::JackMidiDump(const std::string& clientName)
    : mClientName(clientName), mProcess({"jack_midi_dump", clientName})
{
    jack_status_t status{};
    jack_client_t* observer = jack_client_open("cb-midi-dump-observer", JackNoStartServer, &status);
    if (observer == nullptr)
        throw std::runtime_error("no JACK server for jack_midi_dump");
    const bool up = waitUntil([&] { return jack_port_by_name(observer, inputPort().c_str()) != nullptr; },
                              std::chrono::seconds(10));
    jack_client_close(observer);
    if (!up)
        throw std::runtime_error("jack_midi_dump did not register its input port");
}

std::size_t JackMidiDump::count(const std::vector<std::uint8_t>& message) const
{
    // It prints each event as its time, a colon and the bytes in two-digit hex.
    std::string bytes;
    for (std::uint8_t byte : message) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", byte);
        bytes += hex;
    }
    return mProcess.countLines(bytes);
}

} // namespace TestSupport
