// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ProxyRoute.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace Platform::ProxyRoute {

namespace {

std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> variable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> firstVariable(std::initializer_list<std::string> names)
{
    for (const auto& name : names)
        if (auto value = variable(name))
            return value;
    return std::nullopt;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An entry names the host itself or a domain the host lies in; a leading dot changes nothing.
bool excluded(const std::string& host)
{
    const auto list = firstVariable({"no_proxy", "NO_PROXY"});
    if (!list)
        return false;
    if (trimmed(*list) == "*")
        return true;
    std::istringstream entries(*list);
    for (std::string entry; std::getline(entries, entry, ',');) {
        entry = lowercase(trimmed(entry));
        if (!entry.empty() && entry.front() == '.')
            entry.erase(0, 1);
        if (entry.empty())
            continue;
        if (host == entry || (host.size() > entry.size() && host.ends_with("." + entry)))
            return true;
    }
    return false;
}

std::optional<Proxy> parse(const std::string& url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_DEFAULT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    char* host = nullptr;
    char* port = nullptr;
    std::optional<Proxy> proxy;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        // A proxy without a port is on curl's proxy port, 1080.
        const bool hasPort = curl_url_get(handle.get(), CURLUPART_PORT, &port, 0) == CURLUE_OK;
        proxy = Proxy{url, host, hasPort ? std::strtol(port, nullptr, 10) : 1080};
    }
    curl_free(host);
    curl_free(port);
    return proxy;
}

} // namespace

std::optional<Proxy> proxyFor(const std::string& scheme, const std::string& host)
{
    const std::string name = lowercase(scheme) + "_proxy";
    std::string upperName = name;
    std::transform(upperName.begin(), upperName.end(), upperName.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // HTTP_PROXY is left out on purpose: in CGI programs it is set by the request.
    const auto url = name == "http_proxy" ? firstVariable({name, "all_proxy", "ALL_PROXY"})
                                          : firstVariable({name, upperName, "all_proxy", "ALL_PROXY"});
    if (!url || excluded(lowercase(host)))
        return std::nullopt;
    return parse(*url);
}

} // namespace Platform::ProxyRoute
