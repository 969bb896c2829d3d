// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

namespace Platform {

// Gives the calling thread (a MIDI receive thread) real-time scheduling, below the audio
// server's own threads, so a busy desktop does not delay a key press. Where the system does not
// allow it the thread runs on as it is; the first refusal is logged, once per process.
void raiseReceiveThreadPriority();

} // namespace Platform
