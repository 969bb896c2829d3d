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
    // Its port is registered before its client is active, and the server refuses connections to an
    // inactive client: a probe connection tells when it is ready.
    jack_port_t* probe = jack_port_register(observer, "probe", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    const bool up =
        probe != nullptr && jack_activate(observer) == 0 &&
        waitUntil([&] { return jack_connect(observer, jack_port_name(probe), inputPort().c_str()) == 0; },
                  std::chrono::seconds(10));
    jack_client_close(observer);
    if (!up)
        throw std::runtime_error("jack_midi_dump did not come up in the JACK graph");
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
