// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackServerWatcher.h"

#include "Platform/Log.h"
#include "jack/JackClient.h"
#include "jack/JackServer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace Platform::Jack {
namespace {

// A server creates its socket a moment before it takes clients.
constexpr int probeMillisecondsAfterEvent = 100;
constexpr int probesAfterEvent = 50;
constexpr int probeMillisecondsUnwatched = 2000;
constexpr int probeForever = -1;

} // namespace

ServerWatcher::ServerWatcher(std::function<void()> onServerRuns)
    : mOnServerRuns(std::move(onServerRuns)), mContext(std::make_unique<QObject>()),
      mProbeTimer(new QTimer(mContext.get()))
{
    QObject::connect(mProbeTimer, &QTimer::timeout, mContext.get(), [this] { probe(); });
}

ServerWatcher::~ServerWatcher()
{
    stop();
}

void ServerWatcher::start()
{
    if (mWatching)
        return;
    mWatching = true;
    mSocket = serverSocket();
    mInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mInotify >= 0 && inotify_add_watch(mInotify, mSocket.folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0) {
        mFolderEvents = std::make_unique<QSocketNotifier>(mInotify, QSocketNotifier::Read);
        QObject::connect(mFolderEvents.get(), &QSocketNotifier::activated, mContext.get(),
                         [this] { readFolderEvents(); });
        probeSoon(1, 0);
    } else {
        const std::string reason = std::strerror(errno);
        if (mInotify >= 0)
            close(mInotify);
        mInotify = -1;
        NSLog("cannot watch the folder '" + mSocket.folder + "' for " + serverDescription() + " (" + reason +
              "); looking for it every " + std::to_string(probeMillisecondsUnwatched / 1000) + " seconds");
        probeSoon(probeForever, probeMillisecondsUnwatched);
    }
}

void ServerWatcher::stop()
{
    mWatching = false;
    mProbeTimer->stop();
    mFolderEvents.reset();
    if (mInotify >= 0)
        close(mInotify);
    mInotify = -1;
}

void ServerWatcher::readFolderEvents()
{
    alignas(inotify_event) std::array<char, 4096> buffer;
    bool serverSocket = false;
    ssize_t length;
    while ((length = read(mInotify, buffer.data(), buffer.size())) > 0) {
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            // An overflowed queue may have lost the socket's event.
            if ((event->mask & IN_Q_OVERFLOW) != 0 || (event->len > 0 && mSocket.matches(event->name)))
                serverSocket = true;
            offset += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    if (serverSocket)
        probeSoon(probesAfterEvent, probeMillisecondsAfterEvent);
}

void ServerWatcher::probeSoon(int probes, int intervalMilliseconds)
{
    mProbesLeft = probes;
    mProbeTimer->start(intervalMilliseconds);
}

void ServerWatcher::probe()
{
    if (serverReachable()) {
        stop();
        mOnServerRuns(); // last: it may destroy this watcher
        return;
    }
    if (mProbesLeft != probeForever && --mProbesLeft <= 0)
        mProbeTimer->stop();
}

} // namespace Platform::Jack
