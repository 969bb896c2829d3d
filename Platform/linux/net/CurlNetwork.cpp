// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/CurlNetwork.h"

#include "ProxyRoute.h"

#include "Platform/Log.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

Easy makeEasy()
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Easy easy(curl_easy_init(), curl_easy_cleanup);
    if (easy) {
        curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L); // safe on any thread
        curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    return easy;
}

struct Target {
    std::string scheme;
    std::string host;
};

std::optional<Target> targetOf(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* scheme = nullptr;
    char* host = nullptr;
    std::optional<Target> target;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK)
        target = Target{scheme, host};
    curl_free(scheme);
    curl_free(host);
    return target;
}

struct Body {
    std::string text;
    std::size_t limit;
    std::stop_token stop;
};

std::size_t appendToBody(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto& body = *static_cast<Body*>(userData);
    const std::size_t length = size * count;
    if (body.text.size() + length > body.limit)
        return 0; // ends the transfer as a write error
    body.text.append(data, length);
    return length;
}

int stopRequested(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Body*>(userData)->stop.stop_requested() ? 1 : 0;
}

// Resolves the host and asks the kernel for a route to one of its addresses; a datagram socket's
// connect sends nothing.
bool routeExists(const std::string& host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), "80", &hints, &addresses) != 0)
        return false;
    bool routed = false;
    for (const addrinfo* a = addresses; a && !routed; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        routed = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(addresses);
    return routed;
}

} // namespace

CurlNetwork::CurlNetwork(std::chrono::milliseconds timeout, std::size_t bodyLimit)
    : mTimeout(timeout), mBodyLimit(bodyLimit)
{
}

std::optional<std::string> CurlNetwork::stringWithContentsOfURL(const std::string& url, std::stop_token stop)
{
    const auto target = targetOf(url);
    Easy easy = makeEasy();
    if (!target || !easy)
        return std::nullopt;
    const auto proxy = ProxyRoute::proxyFor(target->scheme, target->host);
    Body body{{}, mBodyLimit, std::move(stop)};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy ? proxy->url.c_str() : ""); // "" = direct
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(mTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mBodyLimit));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, stopRequested);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &body);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        NSLog("cannot read " + url + ": " + curl_easy_strerror(result));
        return std::nullopt;
    }
    return std::move(body.text);
}

std::optional<SCNetworkConnectionFlags> CurlNetwork::SCNetworkCheckReachabilityByName(const std::string& host)
{
    if (host.empty())
        return std::nullopt;
    const auto proxy = ProxyRoute::proxyFor("http", host);
    if (!proxy)
        return routeExists(host) ? kSCNetworkFlagsReachable : 0;

    Easy easy = makeEasy();
    if (!easy)
        return std::nullopt;
    const std::string proxyAddress = "http://" + proxy->host + ":" + std::to_string(proxy->port) + "/";
    curl_easy_setopt(easy.get(), CURLOPT_URL, proxyAddress.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(mTimeout.count()));
    return curl_easy_perform(easy.get()) == CURLE_OK ? kSCNetworkFlagsReachable : 0;
}

} // namespace Platform
