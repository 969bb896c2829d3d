// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "alsa/AlsaError.h"

#include "Platform/Log.h"

#include <alsa/asoundlib.h>

namespace Platform::Alsa {

bool checkAlsa(int result, const char* call, const std::string& what, std::string_view consequence)
{
    if (result >= 0)
        return true;
    std::string line = "cannot " + what + " (" + call + ": " + snd_strerror(result) + ")";
    if (!consequence.empty())
        line.append("; ").append(consequence);
    NSLog(line);
    return false;
}

} // namespace Platform::Alsa
