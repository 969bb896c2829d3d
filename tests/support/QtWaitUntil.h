// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "WaitUntil.h"

#include <QCoreApplication>

namespace TestSupport {

// waitUntil for conditions that Qt events make true (queued signals, D-Bus replies, timers): the
// event loop runs while the test waits.
template <class Condition>
bool waitUntilWithEvents(Condition&& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return waitUntil(condition, timeout, [] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

} // namespace TestSupport
