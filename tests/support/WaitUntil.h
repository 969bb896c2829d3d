// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <chrono>
#include <thread>

namespace TestSupport {

// Checks condition until it holds or timeout passes, running pump between two checks: the pump
// processes what the condition waits for (Qt events, X events) or, by default, waits a moment.
// Returns whether the condition held.
template <class Condition, class Pump>
bool waitUntil(Condition&& condition, std::chrono::milliseconds timeout, Pump&& pump)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pump();
    }
    return true;
}

template <class Condition>
bool waitUntil(Condition&& condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    return waitUntil(condition, timeout, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

} // namespace TestSupport
