// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "LearnProtocol.h"

namespace LearnProtocol {

std::optional<Platform::PlistData> learnableMessage(std::span<const std::uint8_t> packet)
{
    if (packet.empty() || packet.front() < 0x80 || packet.front() >= 0xF8)
        return std::nullopt;
    Platform::PlistData bytes(packet.begin(), packet.end());
    if (bytes.back() != 0xF7)
        bytes.push_back(0xF7);
    return bytes;
}

} // namespace LearnProtocol
