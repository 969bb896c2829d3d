// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <string>
#include <string_view>

namespace Platform::Alsa {

// True when an ALSA call succeeded (a result of zero or more). Otherwise logs one line with what
// could not be done, the call that failed, ALSA's reason and what follows, if anything:
//   "cannot open the ALSA sequencer (snd_seq_open: No such file or directory); MIDI input is unavailable"
bool checkAlsa(int result, const char* call, const std::string& what, std::string_view consequence = {});

} // namespace Platform::Alsa
