// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "WevKeys.h"

namespace TestSupport {

// wev prints a key event over two lines, the keysym on the second ("sym: z (122), utf8: 'z'"), and
// the modifiers as "depressed: 00000001: Shift".
std::optional<WevKeyPress> wevTyped(const CapturedProcess& wev, const std::string& keysym, std::size_t from)
{
    while (const auto line = wev.waitForLine("sym: " + keysym + " ", std::chrono::seconds(5), from)) {
        const auto lines = wev.lines();
        if (*line > 0 && lines[*line - 1].find("(pressed)") != std::string::npos) {
            bool shift = false;
            for (std::size_t i = *line; i-- > 0;)
                if (lines[i].find("depressed:") != std::string::npos) {
                    shift = lines[i].find("Shift") != std::string::npos;
                    break;
                }
            return WevKeyPress{*line + 1, shift};
        }
        from = *line + 1;
    }
    return std::nullopt;
}

} // namespace TestSupport
