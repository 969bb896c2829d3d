// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/PropertyList.h"

#include <QString>

#include <optional>
#include <vector>

// A message is assigned to one button only. Messages are compared as the listener compares them:
// whole, a missing end byte (F7) counted as present.
namespace SysexAssignments {

struct Assigned {
    QString holder; // what the user calls the button: "Play/Stop", "Undo"
    Platform::PlistData sysex;
};

// The button that already holds message; none for an empty message or one nobody holds.
std::optional<QString> holderOf(const Platform::PlistData& message, const std::vector<Assigned>& assigned);

} // namespace SysexAssignments
