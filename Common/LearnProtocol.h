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
// answers with the first message it hears (a reply addressed to the pane, userInfo "sysex").
namespace LearnProtocol {

inline constexpr const char* kRequest = "Cuebolt learn request";
inline constexpr const char* kReply = "Cuebolt learn reply";
inline constexpr const char* kSecondsKey = "seconds";
using ListenerPaneContract::kSysexKey; // the bytes, as a mapping stores them
inline constexpr std::chrono::seconds kWait{10};

// The bytes a mapping stores for a received packet, as the matcher compares them (0xF7 appended
// when missing); none for what is no message of a button: an empty packet, a real-time byte
// (clock, active sensing: 0xF8-0xFF) or bytes that do not start with a status byte.
std::optional<Platform::PlistData> learnableMessage(std::span<const std::uint8_t> packet);

} // namespace LearnProtocol
