// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <string>

namespace Platform::Jack {

// Which server this process's libjack talks to. Desktops that run PipeWire often install its libjack
// as the system's, and PipeWire differs where it counts: it has no JACK server name, its socket lives
// in the user's runtime folder, and a restart of the daemon reaches clients only as a plain shutdown.
enum class ServerKind { jackd, pipeWire };
ServerKind loadedServerKind();

// The server as log lines name it: "the JACK server 'default'" or "PipeWire's JACK graph".
std::string serverDescription();

// Where a starting server creates the socket that clients connect to.
struct ServerSocket {
    std::string folder;
    std::string name; // the socket's file name, or its beginning when isPrefix
    bool isPrefix = false;
    bool matches(const std::string& fileName) const
    {
        return isPrefix ? fileName.starts_with(name) : fileName == name;
    }
};
ServerSocket serverSocket();

} // namespace Platform::Jack
