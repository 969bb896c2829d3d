// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "PrivateServers.h"
#include "ScopedEnvironmentVariable.h"
#include "TemporaryDirectory.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// While it lives, this process and its children reach the web only through 127.0.0.1:port as the
// HTTP proxy: http_proxy points there and no other proxy variable is set. Restored afterwards.
class LoopbackProxyRoute {
public:
    explicit LoopbackProxyRoute(int port);

    void reroute(int port);
    // A loopback port with nothing listening on it: a route that goes nowhere, so a program under
    // test makes no request beyond this machine.
    static int closedPort();

private:
    ScopedEnvironment mEnvironment;
};

// The product web site's stand-in: an HTTP server on 127.0.0.1 that this process (and its
// children) reach as the HTTP proxy. While it lives, http_proxy points at it and no other proxy
// variable is set; whatever host a URL names, the request comes here.
class LoopbackVersionServer {
public:
    LoopbackVersionServer();
    ~LoopbackVersionServer();
    LoopbackVersionServer(const LoopbackVersionServer&) = delete;
    LoopbackVersionServer& operator=(const LoopbackVersionServer&) = delete;

    // The body of every answer from now on, with the HTTP status.
    void publish(const std::string& body, int status = 200);
    // Answers with byteCount bytes, announcing no length.
    void publishBytes(std::size_t byteCount);
    // Accepts requests and never answers them.
    void neverAnswer();
    // The request targets received so far (absolute URLs, as a proxy receives them).
    std::vector<std::string> requests() const;
    // The Cache-Control header of each request so far, "" where it had none.
    std::vector<std::string> cacheControlHeaders() const;
    // Points http_proxy at a loopback port where nothing listens: no route to the web site.
    void closeRoute();
    // Points http_proxy at a loopback port whose accept queue is full: a connect to it neither
    // completes nor fails until the connecting side gives up (as behind a proxy that drops packets).
    void stallConnects();
    // How many connects to that port wait right now (this machine's sockets in SYN-SENT).
    int waitingConnects() const;

private:
    class FullAcceptQueue;

    TemporaryDirectory mFolder;
    std::unique_ptr<ChildProcess> mServer;
    std::unique_ptr<LoopbackProxyRoute> mRoute;
    std::unique_ptr<FullAcceptQueue> mStalled;
};

} // namespace TestSupport
