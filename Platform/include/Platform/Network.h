// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace Platform {

using SCNetworkConnectionFlags = std::uint32_t;
inline constexpr SCNetworkConnectionFlags kSCNetworkFlagsReachable = 2;
inline constexpr SCNetworkConnectionFlags kSCNetworkFlagsConnectionRequired = 4;

// Synchronous URL reads and the reachability test of a host. Safe from any thread.
class Network {
public:
    virtual ~Network() = default;
    // The whole body as text, or none when the read failed. A stop request ends a read at once, as a
    // failure.
    virtual std::optional<std::string> stringWithContentsOfURL(const std::string& url,
                                                               std::stop_token stop = {}) = 0;
    // Whether the host can be reached without setting up a connection first: the reachability
    // flags, or none when the test could not be made. A stop request ends the test at once, as none.
    virtual std::optional<SCNetworkConnectionFlags>
    SCNetworkCheckReachabilityByName(const std::string& host, std::stop_token stop = {}) = 0;
};

} // namespace Platform
