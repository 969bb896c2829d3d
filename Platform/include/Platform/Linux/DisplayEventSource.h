// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

namespace Platform {

// A private connection to the display server (X11 or Wayland) whose events its owner reads whenever
// the descriptor is readable (the listener: a socket notifier on the main thread). Queries from other
// threads then find the state those events carry already up to date, without reading the socket
// themselves.
class DisplayEventSource {
public:
    virtual ~DisplayEventSource() = default;
    // The connection's descriptor; -1 without a connection.
    virtual int fileDescriptor() const = 0;
    // Handles every event that has arrived; false once the connection is gone for good.
    virtual bool processPendingEvents() = 0;
};

} // namespace Platform
