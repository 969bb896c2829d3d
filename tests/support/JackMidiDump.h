// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "CapturedProcess.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// jack_midi_dump, JACK's own MIDI monitor, as a peer receiver beside ours: whatever it misses under
// the same conditions is the JACK server's doing, not ours.
class JackMidiDump {
public:
    // Returns once its input port can be connected to.
    explicit JackMidiDump(const std::string& clientName = "cb-midi-dump");

    std::string inputPort() const { return mClientName + ":input"; }
    pid_t pid() const { return mProcess.pid(); }
    // How many events it printed that hold these bytes.
    std::size_t count(const std::vector<std::uint8_t>& message) const;

private:
    std::string mClientName;
    CapturedProcess mProcess;
};

} // namespace TestSupport
