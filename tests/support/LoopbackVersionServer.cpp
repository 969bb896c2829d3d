// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "LoopbackVersionServer.h"
#include "WaitUntil.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace TestSupport {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProxyVariables[] = {"http_proxy", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};

void writeFile(const fs::path& file, const std::string& text)
{
    const fs::path temporary = file.string() + ".tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, file);
}

} // namespace

LoopbackProxyRoute::LoopbackProxyRoute(int port)
{
    for (const char* name : kProxyVariables)
        mEnvironment.set(name, std::nullopt);
    reroute(port);
}

void LoopbackProxyRoute::reroute(int port)
{
    mEnvironment.set("http_proxy", "http://127.0.0.1:" + std::to_string(port));
}

// Free a moment ago, and nothing listens on it now.
int LoopbackProxyRoute::closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0)
        close(fd);
    if (!bound)
        throw std::runtime_error("cannot find a free loopback port");
    return ntohs(address.sin_port);
}

LoopbackVersionServer::LoopbackVersionServer()
{
    mServer = std::make_unique<ChildProcess>(
        std::vector<std::string>{"python3", CUEBOLT_VERSION_SERVER_SCRIPT, mFolder.path().string()});
    const fs::path portFile = mFolder.path() / "port";
    waitUntil([&] { return fs::exists(portFile) || !mServer->running(); }, std::chrono::seconds(10));
    if (!fs::exists(portFile))
        throw std::runtime_error("the loopback version server did not start");
    int port = 0;
    std::ifstream(portFile) >> port;
    mRoute = std::make_unique<LoopbackProxyRoute>(port);
}

LoopbackVersionServer::~LoopbackVersionServer()
{
    mRoute.reset();
    mServer.reset();
}

void LoopbackVersionServer::publish(const std::string& body, int status)
{
    std::error_code ignored;
    fs::remove(mFolder.path() / "size", ignored);
    fs::remove(mFolder.path() / "silent", ignored);
    writeFile(mFolder.path() / "status", std::to_string(status));
    writeFile(mFolder.path() / "body", body);
}

void LoopbackVersionServer::publishBytes(std::size_t byteCount)
{
    std::error_code ignored;
    fs::remove(mFolder.path() / "status", ignored);
    writeFile(mFolder.path() / "size", std::to_string(byteCount));
}

void LoopbackVersionServer::neverAnswer()
{
    writeFile(mFolder.path() / "silent", "");
}

std::vector<std::string> LoopbackVersionServer::requests() const
{
    std::vector<std::string> lines;
    std::ifstream file(mFolder.path() / "requests");
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

void LoopbackVersionServer::closeRoute()
{
    mRoute->reroute(LoopbackProxyRoute::closedPort());
}

} // namespace TestSupport
