// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <string>

namespace Platform::Alsa {

// True when an ALSA call succeeded (a result of zero or more). Otherwise logs one line with what
// could not be done, the call that failed and ALSA's reason:
//   "ALSA sequencer: cannot enlarge the input pool (snd_seq_set_client_pool_input: Cannot allocate memory)"
bool checkAlsa(int result, const char* call, const std::string& what);

} // namespace Platform::Alsa
