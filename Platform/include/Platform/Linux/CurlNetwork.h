// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Network.h"

#include <chrono>
#include <cstddef>

namespace Platform {

// URL reads through libcurl, and reachability, both taking the route that the standard proxy
// variables choose (http_proxy, all_proxy, no_proxy, as curl reads them).
//
// A read follows redirects, fails on an HTTP error status, asks caches on the way for the server's
// own answer (Cache-Control: no-cache), and gives up after `timeout` or when the body grows beyond
// `bodyLimit`: a server that never answers cannot hold the caller for ever.
// Reachability without a proxy: the host resolves and a route to it exists (no packet is sent).
// With a proxy: a connection to the proxy can be opened, since every read goes through it.
// A stop request ends either at once, whatever the network is doing (a name lookup, a connect).
class CurlNetwork : public Network {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30'000};
    static constexpr std::size_t defaultBodyLimit = 64 * 1024;

    explicit CurlNetwork(std::chrono::milliseconds timeout = defaultTimeout,
                         std::size_t bodyLimit = defaultBodyLimit);

    std::optional<std::string> stringWithContentsOfURL(const std::string& url,
                                                       std::stop_token stop = {}) override;
    std::optional<SCNetworkConnectionFlags>
    SCNetworkCheckReachabilityByName(const std::string& host, std::stop_token stop = {}) override;

private:
    std::chrono::milliseconds mTimeout;
    std::size_t mBodyLimit;
};

} // namespace Platform
