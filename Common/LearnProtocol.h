// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ListenerPaneContract.h"

#include "Platform/PropertyList.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

// Learning a controller's button: the pane asks the running listener (a request addressed to the
// listener, userInfo "seconds": how long to wait); the listener dispatches nothing meanwhile and
// answers with the first message it hears (a reply addressed to the pane, userInfo "sysex"). A pane
// that stops waiting (it gave up, or it closes) says so (a cancel addressed to the listener), and
// the listener dispatches again at once.
namespace LearnProtocol {

inline constexpr const char* kRequest = "Cuebolt learn request";
inline constexpr const char* kReply = "Cuebolt learn reply";
inline constexpr const char* kCancel = "Cuebolt learn cancel";
inline constexpr const char* kSecondsKey = "seconds";
using ListenerPaneContract::kSysexKey; // the bytes, as a mapping stores them
inline constexpr std::chrono::seconds kWait{10};

// The bytes a mapping stores for a received packet, as the matcher compares them (0xF7 appended
// when missing), when it is a message a button sends: System Exclusive (MIDI Machine Control
// among them), note on, control change, program change, song select. None for anything else:
// an empty packet, bytes that do not start with a status byte, what a released button, a moved
// wheel or a running clock sends (note off and note on with velocity 0, aftertouch, pitch bend,
// MTC quarter frames, song position, tune request, real-time bytes 0xF8-0xFF).
std::optional<Platform::PlistData> learnableMessage(std::span<const std::uint8_t> packet);

} // namespace LearnProtocol
