// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "alsa/AlsaError.h"

#include "Platform/Log.h"

#include <alsa/asoundlib.h>

namespace Platform::Alsa {

bool checkAlsa(int result, const char* call, const std::string& what)
{
    if (result >= 0)
        return true;
    NSLog("ALSA sequencer: cannot " + what + " (" + call + ": " + snd_strerror(result) + ")");
    return false;
}

} // namespace Platform::Alsa
