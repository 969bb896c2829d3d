// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Linux/X11EventSource.h"

#include <memory>

class QSocketNotifier;

namespace Platform {

// Reads an X event source's events on the main thread whenever its connection has some. Create it
// on the main thread; a source without a connection is left alone.
class X11EventPump {
public:
    explicit X11EventPump(X11EventSource& source);
    ~X11EventPump();

private:
    std::unique_ptr<QSocketNotifier> mNotifier;
};

} // namespace Platform
