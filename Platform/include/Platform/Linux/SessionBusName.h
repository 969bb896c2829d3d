// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <string>

namespace Platform {

enum class BusNameClaim {
    Claimed,       // this process owns the name now
    HeldByAnother, // another process of the session owns it
    NoBus,         // no session bus, or it refused: logged, nobody owns it through us
};

// Claims a well-known name on the session bus without queueing and without letting anyone take it
// over: the way one process per session is kept. The name is held until the process ends.
BusNameClaim claimSessionBusName(const std::string& name);

} // namespace Platform
