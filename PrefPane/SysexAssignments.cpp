// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "SysexAssignments.h"

#include <algorithm>

using namespace Platform;

namespace SysexAssignments {

namespace {

PlistData comparable(PlistData message)
{
    if (!message.empty() && message.back() != 0xF7)
        message.push_back(0xF7);
    return message;
}

} // namespace

std::optional<QString> holderOf(const PlistData& message, const std::vector<Assigned>& assigned)
{
    if (message.empty())
        return std::nullopt;
    const PlistData wanted = comparable(message);
    const auto holder = std::find_if(assigned.begin(), assigned.end(),
                                     [&](const Assigned& a) { return comparable(a.sysex) == wanted; });
    return holder == assigned.end() ? std::nullopt : std::optional(holder->holder);
}

} // namespace SysexAssignments
