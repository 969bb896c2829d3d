// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/CurlNetwork.h"

#include "ProxyRoute.h"

#include "Platform/Log.h"

#include <curl/curl.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <stop_token>
#include <sys/socket.h>
#include <thread>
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
        // A transfer given up during a name lookup leaves the lookup to end by itself.
        curl_easy_setopt(easy.get(), CURLOPT_QUICK_EXIT, 1L);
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

// Runs a prepared transfer to its end, or until a stop request, which wakes the wait at once
// (curl_easy_perform looks at its progress callback only about once a second, and not at all
// while it waits for a name lookup).
CURLcode performUntilStopped(CURL* easy, std::stop_token stop)
{
    using Multi = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
    Multi multi(curl_multi_init(), curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    {
        const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
        int running = 1;
        while (!stop.stop_requested()) {
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int queued = 0;
                const CURLMsg* message = curl_multi_info_read(multi.get(), &queued);
                result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_FAILED_INIT;
                break;
            }
            if (curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

// getaddrinfo cannot be interrupted: it runs on a thread of its own, which a stop request leaves
// to finish by itself.
class NameLookup {
public:
    static std::shared_ptr<NameLookup> start(const std::string& host)
    {
        auto lookup = std::make_shared<NameLookup>();
        std::thread([lookup, host] {
            addrinfo hints{};
            hints.ai_socktype = SOCK_DGRAM;
            addrinfo* addresses = nullptr;
            const bool found = getaddrinfo(host.c_str(), "80", &hints, &addresses) == 0;
            std::lock_guard lock(lookup->mMutex);
            lookup->mAddresses = found ? addresses : nullptr;
            lookup->mDone = true;
            lookup->mFinished.notify_all();
        }).detach();
        return lookup;
    }
    ~NameLookup()
    {
        if (mAddresses)
            freeaddrinfo(mAddresses);
    }

    // The addresses, once the lookup has ended; none when it failed or a stop request came first.
    const addrinfo* wait(std::stop_token stop)
    {
        std::unique_lock lock(mMutex);
        return mFinished.wait(lock, stop, [this] { return mDone; }) ? mAddresses : nullptr;
    }

private:
    std::mutex mMutex;
    std::condition_variable_any mFinished;
    bool mDone = false;
    addrinfo* mAddresses = nullptr;
};

// Resolves the host and asks the kernel for a route to one of its addresses; a datagram socket's
// connect sends nothing.
bool routeExists(const std::string& host, std::stop_token stop)
{
    const auto lookup = NameLookup::start(host);
    bool routed = false;
    for (const addrinfo* a = lookup->wait(std::move(stop)); a && !routed; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        routed = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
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
    using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
    const Headers headers(curl_slist_append(nullptr, "Cache-Control: no-cache"), curl_slist_free_all);
    Body body{{}, mBodyLimit};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROXY, proxy ? proxy->url.c_str() : ""); // "" = direct
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(mTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(mBodyLimit));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    const CURLcode result = performUntilStopped(handle, std::move(stop));
    if (result != CURLE_OK) {
        NSLog("cannot read " + url + ": " + curl_easy_strerror(result));
        return std::nullopt;
    }
    return std::move(body.text);
}

std::optional<SCNetworkConnectionFlags> CurlNetwork::SCNetworkCheckReachabilityByName(const std::string& host,
                                                                                      std::stop_token stop)
{
    if (host.empty())
        return std::nullopt;
    const auto proxy = ProxyRoute::proxyFor("http", host);
    if (!proxy) {
        const bool routed = routeExists(host, stop);
        return stop.stop_requested() ? std::nullopt : std::optional(routed ? kSCNetworkFlagsReachable : 0);
    }

    Easy easy = makeEasy();
    if (!easy)
        return std::nullopt;
    const std::string proxyAddress = "http://" + proxy->host + ":" + std::to_string(proxy->port) + "/";
    curl_easy_setopt(easy.get(), CURLOPT_URL, proxyAddress.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(mTimeout.count()));
    const CURLcode result = performUntilStopped(easy.get(), stop);
    if (stop.stop_requested())
        return std::nullopt;
    return result == CURLE_OK ? kSCNetworkFlagsReachable : 0;
}

} // namespace Platform
