// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "jack/JackServer.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>

namespace Platform::Jack {

// Waits for the JACK server to answer (jackd's of serverName(), or the PipeWire daemon), without
// costing CPU while none runs: a starting server creates its socket in a known folder, and only a
// new file there of that server's name leads to a few probes. Where the folder cannot be watched it probes
// every few seconds. Calls onServerRuns once from the main thread's event loop, then stops. Main thread only.
class ServerWatcher {
public:
    explicit ServerWatcher(std::function<void()> onServerRuns);
    ~ServerWatcher();
    ServerWatcher(const ServerWatcher&) = delete;
    ServerWatcher& operator=(const ServerWatcher&) = delete;

    // Also probes once from the event loop: the server may have come back before the watch began.
    void start();
    void stop();

private:
    void readFolderEvents();
    void probeSoon(int probes, int intervalMilliseconds);
    void probe();

    std::function<void()> mOnServerRuns;
    ServerSocket mSocket;
    std::unique_ptr<QObject> mContext;
    QTimer* mProbeTimer; // owned by mContext
    std::unique_ptr<QSocketNotifier> mFolderEvents;
    int mInotify = -1;
    int mProbesLeft = 0;
    bool mWatching = false;
};

} // namespace Platform::Jack
