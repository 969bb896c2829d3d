// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Which proxy the standard variables choose for a read, as curl itself would.
#include "ProxyRoute.h"
#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using Platform::ProxyRoute::proxyFor;

namespace {

constexpr const char* kVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                      "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};

// Sets exactly the given proxy variables for one case; restores the rest afterwards.
class ProxyEnvironment {
public:
    explicit ProxyEnvironment(const std::map<std::string, std::string>& values)
    {
        for (const char* name : kVariables) {
            const auto value = values.find(name);
            mEnvironment.set(name, value == values.end() ? std::nullopt : std::optional(value->second));
        }
    }

private:
    TestSupport::ScopedEnvironment mEnvironment;
};

TEST(ProxyRoute, TheStandardVariablesChooseTheProxyOrADirectRead)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        std::string scheme;
        std::string host;
        std::optional<std::string> proxyHost;
        long proxyPort;
    };
    const Case cases[] = {
        {"no variable", {}, "http", "www.plexwerk.com", std::nullopt, 0},
        {"http_proxy",
         {{"http_proxy", "http://127.0.0.1:8080"}},
         "http",
         "www.plexwerk.com",
         "127.0.0.1",
         8080},
        {"without a scheme or port",
         {{"http_proxy", "proxy.example"}},
         "http",
         "a.example",
         "proxy.example",
         1080},
        {"HTTP_PROXY is not read",
         {{"HTTP_PROXY", "http://127.0.0.1:8080"}},
         "http",
         "a.example",
         std::nullopt,
         0},
        {"HTTPS_PROXY is", {{"HTTPS_PROXY", "http://127.0.0.1:9"}}, "https", "a.example", "127.0.0.1", 9},
        {"all_proxy", {{"ALL_PROXY", "http://[::1]:3128"}}, "http", "a.example", "[::1]", 3128},
        {"http_proxy before all_proxy",
         {{"http_proxy", "http://one:1"}, {"all_proxy", "http://two:2"}},
         "http",
         "a.example",
         "one",
         1},
        {"no_proxy names the host",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "localhost, www.plexwerk.com"}},
         "http",
         "www.plexwerk.com",
         std::nullopt,
         0},
        {"no_proxy names its domain",
         {{"http_proxy", "http://p:1"}, {"NO_PROXY", ".plexwerk.com"}},
         "http",
         "WWW.Plexwerk.com",
         std::nullopt,
         0},
        {"no_proxy names another domain that ends alike",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "werk.com"}},
         "http",
         "www.plexwerk.com",
         "p",
         1},
        {"no_proxy is *",
         {{"http_proxy", "http://p:1"}, {"no_proxy", "*"}},
         "http",
         "a.example",
         std::nullopt,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProxyEnvironment environment(c.environment);
        const auto proxy = proxyFor(c.scheme, c.host);
        ASSERT_EQ(proxy.has_value(), c.proxyHost.has_value());
        if (proxy) {
            EXPECT_EQ(proxy->host, *c.proxyHost);
            EXPECT_EQ(proxy->port, c.proxyPort);
        }
    }
}

} // namespace
