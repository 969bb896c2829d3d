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

// Empty when the server has not written the file yet.
std::vector<std::string> linesOf(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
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

// A listening socket with a backlog of 0 holds one connection that nobody accepts; with that one
// made, the kernel drops every further SYN to the port and the connects wait.
class LoopbackVersionServer::FullAcceptQueue {
public:
    FullAcceptQueue()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        mListening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        mFiller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (mListening < 0 || mFiller < 0 ||
            bind(mListening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(mListening, 0) != 0 ||
            getsockname(mListening, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            connect(mFiller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot make a loopback port whose connects stall");
        mPort = ntohs(address.sin_port);
    }
    ~FullAcceptQueue()
    {
        close(mFiller);
        close(mListening);
    }
    FullAcceptQueue(const FullAcceptQueue&) = delete;
    FullAcceptQueue& operator=(const FullAcceptQueue&) = delete;

    int port() const { return mPort; }

private:
    int mListening = -1;
    int mFiller = -1;
    int mPort = 0;
};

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
    mStalled.reset();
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
    return linesOf(mFolder.path() / "requests");
}

std::vector<std::string> LoopbackVersionServer::cacheControlHeaders() const
{
    return linesOf(mFolder.path() / "cache-control");
}

void LoopbackVersionServer::closeRoute()
{
    mRoute->reroute(LoopbackProxyRoute::closedPort());
}

void LoopbackVersionServer::stallConnects()
{
    if (!mStalled)
        mStalled = std::make_unique<FullAcceptQueue>();
    mRoute->reroute(mStalled->port());
}

// /proc/net/tcp: "sl local_address rem_address st ...", addresses as hex "ADDR:PORT", state 02 is
// SYN-SENT.
int LoopbackVersionServer::waitingConnects() const
{
    if (!mStalled)
        return 0;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    int waiting = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const auto colon = remote.find(':');
        if (state == "02" && colon != std::string::npos &&
            std::stoi(remote.substr(colon + 1), nullptr, 16) == mStalled->port())
            ++waiting;
    }
    return waiting;
}

} // namespace TestSupport
