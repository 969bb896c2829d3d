// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackStatus.h"

#include <array>
#include <cstdio>
#include <utility>

namespace Platform::Jack {

std::string describeStatus(jack_status_t status)
{
    static constexpr std::array<std::pair<unsigned, const char*>, 13> names = {{
        {JackFailure, "JackFailure"},
        {JackInvalidOption, "JackInvalidOption"},
        {JackNameNotUnique, "JackNameNotUnique"},
        {JackServerStarted, "JackServerStarted"},
        {JackServerFailed, "JackServerFailed"},
        {JackServerError, "JackServerError"},
        {JackNoSuchClient, "JackNoSuchClient"},
        {JackLoadFailure, "JackLoadFailure"},
        {JackInitFailure, "JackInitFailure"},
        {JackShmFailure, "JackShmFailure"},
        {JackVersionError, "JackVersionError"},
        {JackBackendError, "JackBackendError"},
        {JackClientZombie, "JackClientZombie"},
    }};
    std::string text;
    const auto append = [&text](const std::string& part) { text += (text.empty() ? "" : " | ") + part; };
    unsigned rest = status;
    for (const auto& [bit, name] : names)
        if (rest & bit) {
            append(name);
            rest &= ~bit;
        }
    if (rest != 0) {
        char unnamed[16];
        std::snprintf(unnamed, sizeof unnamed, "0x%x", rest);
        append(unnamed);
    }
    return text.empty() ? "no status" : text;
}

} // namespace Platform::Jack
