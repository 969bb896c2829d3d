// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

// Where a message's time goes between the JACK cycle and the key reaching the X server: each stage
// boundary of the receive path takes a CLOCK_MONOTONIC stamp. Only a build configured with
// CUEBOLT_STAGE_STAMPS (the bench preset) records them, in the files that cuebolt_stage_stamps()
// names (CMakeLists.txt); anywhere else these calls compile to nothing.
// The stamps of the last few thousand messages are kept in a fixed table and written at exit to the
// file named by $CUEBOLT_STAGE_STAMPS, one message a line, one nanosecond stamp per stage (0: not
// reached), for the end-to-end benchmark to pair with its own figures.
//
// One message at a time: the stamps of a message go to the row its JACK cycle opened, so messages
// that overlap on their way share rows. The benchmark paces its messages for that.

namespace Platform::StageStamps {

enum Stage : int {
    JackCycle,           // the process callback of the cycle that carried the message began
    Queued,              // it is in the receive queue; the receive thread is signalled next
    ReceiveThreadWoken,  // the receive thread returned from its wait
    ReadProcCalled,      // the queue drained into a packet list, the read proc called
    Matched,             // the packet matched a mapping, the action begins
    ActivationRequested, // the window manager was asked to activate the target (not when focused)
    FocusInRead,         // a thread read the FocusIn that gave the target the focus
    TargetActive,        // the target holds the focus: the keys may go
    KeysQueued,          // the press and release are in the X connection's buffer
    Flushed,             // the flush that writes them to the X server returned
    StageCount
};

inline constexpr const char* kStageNames[StageCount] = {
    "jack cycle",       "queued",        "receive woken", "read proc",   "matched",
    "activation asked", "focus-in read", "target active", "keys queued", "flushed"};

#ifdef CUEBOLT_STAGE_STAMPS
// A new message: its cycle has begun. Real-time safe, as is mark().
void beginMessage() noexcept;
// The current message reached the stage; a stage keeps its first stamp.
void mark(Stage stage) noexcept;
#else
// Internal linkage: files compiled with and without the stamps share one program.
static inline void beginMessage() noexcept {}
static inline void mark(Stage) noexcept {}
#endif

} // namespace Platform::StageStamps
