// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "common/ReceiveThreadPriority.h"

#include "Platform/Log.h"

#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sched.h>

namespace Platform {

namespace {

// JACK's process threads run at 70 and above by default; a receive thread only forwards events.
constexpr int kReceivePriority = 20;

} // namespace

void raiseReceiveThreadPriority()
{
    sched_param parameters{};
    parameters.sched_priority = kReceivePriority;
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
    if (error == 0)
        return;
    static std::once_flag logged;
    std::call_once(logged, [error] {
        NSLog(std::string("the MIDI receive thread runs without real-time priority (") +
              std::strerror(error) +
              "); key presses may lag while the machine is busy. A real-time limit for the user (the "
              "audio group's rtprio in /etc/security/limits.d) allows it");
    });
}

} // namespace Platform
