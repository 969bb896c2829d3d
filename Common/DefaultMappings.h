// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ListenerPaneContract.h"

#include "Platform/PropertyList.h"

#include <array>

// The six default mappings both the listener and the pane write when nothing is stored: each the
// four-byte message F0 7D <n> F7 (7D is the manufacturer id reserved for non-commercial use).
namespace DefaultMappings {

inline constexpr std::array<const char*, 6> kFunctionNames = {
    "transport-zero", "transport-rew", "transport-play", "transport-ff", "transport-loop", "transport-rec"};

// The functions as the user reads them, in the same order.
inline constexpr std::array<const char*, 6> kFunctionLabels = {"Go to start", "Rewind", "Play/Stop",
                                                               "Forward",     "Cycle",  "Record"};

inline Platform::PlistArray records()
{
    Platform::PlistArray records;
    for (std::size_t i = 0; i < kFunctionNames.size(); ++i) {
        const Platform::PlistData sysex = {0xF0, 0x7D, std::uint8_t(i + 1), 0xF7};
        records.emplace_back(
            Platform::PlistDictionary{{ListenerPaneContract::kFunctionKey, kFunctionNames[i]},
                                      {ListenerPaneContract::kSysexKey, sysex}});
    }
    return records;
}

} // namespace DefaultMappings
