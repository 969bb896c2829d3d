// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "LearnProtocol.h"

namespace LearnProtocol {

namespace {

bool sentByAButton(std::span<const std::uint8_t> packet)
{
    const std::uint8_t status = packet.front();
    switch (status & 0xF0) {
    case 0x90: // a note on of velocity 0 is a note off
        return packet.size() >= 3 && packet[2] != 0;
    case 0xB0: // control change
    case 0xC0: // program change
        return true;
    case 0xF0:
        return status == 0xF0 || status == 0xF3; // System Exclusive, song select
    default:
        return false;
    }
}

} // namespace

std::optional<Platform::PlistData> learnableMessage(std::span<const std::uint8_t> packet)
{
    if (packet.empty() || !sentByAButton(packet))
        return std::nullopt;
    Platform::PlistData bytes(packet.begin(), packet.end());
    if (bytes.back() != 0xF7)
        bytes.push_back(0xF7);
    return bytes;
}

} // namespace LearnProtocol
