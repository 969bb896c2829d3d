// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/SwitchingMIDIServices.h"
#include "Platform/MIDI.h"

namespace Platform {

std::unique_ptr<MIDIServices> openMIDIServices()
{
    return std::make_unique<SwitchingMIDIServices>();
}

} // namespace Platform
