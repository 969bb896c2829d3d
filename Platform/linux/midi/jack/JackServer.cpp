// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackServer.h"

#include "jack/JackClient.h"

#include <cstdlib>
#include <filesystem>
#include <jack/jack.h>
#include <unistd.h>

namespace Platform::Jack {
namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

ServerKind loadedServerKind()
{
    // PipeWire's libjack describes itself ("3.0.0.0 (using PipeWire 0.3.65)"); jackd's gives its own
    // version alone. This holds wherever the library is installed, and needs no running server.
    static const ServerKind kind =
        std::string(jack_get_version_string()).find("PipeWire") != std::string::npos ? ServerKind::pipeWire
                                                                                     : ServerKind::jackd;
    return kind;
}

std::string serverDescription()
{
    if (loadedServerKind() == ServerKind::pipeWire)
        return "PipeWire's JACK graph";
    return "the JACK server '" + serverName() + "'";
}

ServerSocket serverSocket()
{
    if (loadedServerKind() == ServerKind::jackd) // "jack_<server>_<uid>_<n>"
        return {"/dev/shm", "jack_" + serverName() + "_" + std::to_string(getuid()) + "_", true};
    // As PipeWire looks for its daemon: PIPEWIRE_REMOTE names the socket, in the runtime folder
    // unless it is a path of its own.
    const std::filesystem::path remote = environmentValue("PIPEWIRE_REMOTE").empty()
                                             ? std::filesystem::path("pipewire-0")
                                             : std::filesystem::path(environmentValue("PIPEWIRE_REMOTE"));
    if (remote.is_absolute())
        return {remote.parent_path().string(), remote.filename().string()};
    std::string folder = environmentValue("PIPEWIRE_RUNTIME_DIR");
    if (folder.empty())
        folder = environmentValue("XDG_RUNTIME_DIR");
    return {folder, remote.string()};
}

} // namespace Platform::Jack
