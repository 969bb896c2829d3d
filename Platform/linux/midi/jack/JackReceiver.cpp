// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackReceiver.h"

#include "Platform/Log.h"
#include "Platform/StageStamps.h"
#include "common/ReceiveThreadPriority.h"
#include "jack/JackClient.h"
#include "jack/JackEventQueue.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>

namespace Platform::Jack {

Receiver::Receiver(std::vector<Client*> clients, WakeupFd& eventsWaiting, MIDIReadProc readProc,
                   void* readRefCon, const std::atomic<void*>& connRefCon)
    : mClients(std::move(clients)), mEventsWaiting(eventsWaiting), mReadProc(readProc),
      mReadRefCon(readRefCon), mConnRefCon(connRefCon), mMissedCycles(mClients.size()),
      mThread([this] { run(); })
{
}

Receiver::~Receiver()
{
    mStopped = true;
    mStop.signal();
    mThread.join();
}

void Receiver::run()
{
    raiseReceiveThreadPriority();
    MIDIPacketList list;
    while (waitForEvents()) {
        StageStamps::mark(StageStamps::ReceiveThreadWoken);
        reportLosses();
        deliver(list);
    }
}

bool Receiver::waitForEvents()
{
    pollfd fds[2] = {{mEventsWaiting.fd(), POLLIN, 0}, {mStop.fd(), POLLIN, 0}};
    while (!mStopped.load()) {
        int timeout = -1;
        if (mNextReportDue) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*mNextReportDue - Clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        const int ready = poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            NSLog(std::string("waiting for JACK MIDI events failed (") + std::strerror(errno) +
                  "); MIDI input has stopped");
            return false;
        }
        if ((fds[0].revents | fds[1].revents) & (POLLERR | POLLNVAL)) {
            NSLog("the JACK MIDI event queue's descriptors reported an error; MIDI input has stopped");
            return false;
        }
        if (fds[0].revents & POLLIN)
            mEventsWaiting.consume();
        return !mStopped.load();
    }
    return false;
}

void Receiver::deliver(MIDIPacketList& list)
{
    list.clear();
    std::size_t count = 0;
    // A source moves from one of our clients to another in the middle of its stream: taking the
    // oldest event first keeps each source's order.
    for (;;) {
        EventQueue* oldest = nullptr;
        std::uint64_t oldestTime = 0;
        for (Client* client : mClients) {
            const auto time = client->queue().nextTimeStamp();
            if (time && (oldest == nullptr || earlierFrame(*time, oldestTime))) {
                oldest = &client->queue();
                oldestTime = *time;
            }
        }
        if (oldest == nullptr)
            break;
        count += oldest->popInto(list) ? 1 : 0;
    }
    if (count > 0 && mReadProc != nullptr) {
        StageStamps::mark(StageStamps::ReadProcCalled);
        mReadProc(&list, mReadRefCon, mConnRefCon.load());
    }
}

void Receiver::reportLosses()
{
    mNextReportDue.reset();
    std::uint64_t dropped = 0;
    for (Client* client : mClients)
        dropped += client->queue().droppedCount();
    report(mDrops, dropped, "dropped ",
           " incoming JACK MIDI event(s): longer than 65535 bytes, or the receive queue was full because the "
           "read callback is too slow");
    report(mXruns, mClients.front()->xruns(), "the JACK server reported ",
           " xrun(s): a client did not finish its process cycle in time, and MIDI events of those cycles may "
           "have been lost");
    for (std::size_t i = 0; i < mClients.size(); ++i)
        report(mMissedCycles[i], mClients[i]->cyclesMissed(),
               "the JACK server did not run the client '" + mClients[i]->name() + "' in ",
               " process cycle(s); MIDI events sent to it in those cycles were lost");
}

void Receiver::report(LossReport& kind, std::uint64_t total, const std::string& lineStart,
                      const std::string& lineEnd)
{
    if (total == kind.reported)
        return;
    const auto now = Clock::now();
    if (kind.everLogged && now - kind.loggedAt < logInterval) {
        const auto due = kind.loggedAt + logInterval;
        mNextReportDue = mNextReportDue ? std::min(*mNextReportDue, due) : due;
        return;
    }
    NSLog(lineStart + std::to_string(total - kind.reported) + lineEnd);
    kind = {total, now, true};
}

} // namespace Platform::Jack
