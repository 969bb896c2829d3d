// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/SwitchingMIDIServices.h"
#include "Platform/MIDI.h"

#include <jack/jack.h>

namespace Platform {

std::unique_ptr<MIDIServices> openMIDIServices()
{
    // libjack prints lines of its own to stderr when no server answers; ours say what counts.
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
    return std::make_unique<SwitchingMIDIServices>();
}

} // namespace Platform
