// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Linux/DisplayEventSource.h"

#include <memory>

class QSocketNotifier;

namespace Platform {

// Reads a display event source's events on the main thread whenever its connection has some.
// Create it on the main thread; a source without a connection is left alone.
class DisplayEventPump {
public:
    explicit DisplayEventPump(DisplayEventSource& source);
    ~DisplayEventPump();

private:
    std::unique_ptr<QSocketNotifier> mNotifier;
};

} // namespace Platform
