// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <optional>
#include <string>

namespace Platform::ProxyRoute {

struct Proxy {
    std::string url;  // as the variable gives it, for the transfer
    std::string host; // where the connection goes
    long port;
};

// The proxy that the standard variables choose for a URL of scheme to host, the way curl reads
// them: "<scheme>_proxy" (for http in lower case only), then all_proxy / ALL_PROXY; none when
// no_proxy / NO_PROXY names the host (or "*"), or no variable is set.
std::optional<Proxy> proxyFor(const std::string& scheme, const std::string& host);

} // namespace Platform::ProxyRoute
