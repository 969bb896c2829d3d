// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <jack/types.h>

#include <string>

namespace Platform::Jack {

// The names of the bits set in a status JACK answered, joined by " | " ("JackFailure |
// JackServerFailed"); bits without a name show as one hexadecimal value, no bit at all as "no status".
std::string describeStatus(jack_status_t status);

} // namespace Platform::Jack
