// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "common/SetupChangeNotifier.h"

#include "Platform/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

namespace Platform {
namespace {

// Long enough to gather the registrations of a device's ports, short enough to go unnoticed.
constexpr int settleMilliseconds = 10;

} // namespace

SetupChangeNotifier::SetupChangeNotifier(MIDINotifyProc notifyProc, void* notifyRefCon)
    : mNotifyProc(notifyProc), mNotifyRefCon(notifyRefCon), mMainThreadContext(std::make_unique<QObject>()),
      mSettleTimer(new QTimer(mMainThreadContext.get()))
{
    mSettleTimer->setSingleShot(true);
    mSettleTimer->setInterval(settleMilliseconds);
    QObject::connect(mSettleTimer, &QTimer::timeout, mMainThreadContext.get(), [this] { notify(); });
    if (QCoreApplication::instance() == nullptr) {
        NSLog("no QCoreApplication exists, so MIDI setup changes cannot be reported; create one before the "
              "MIDI client");
        return;
    }
    auto* wakes = new QSocketNotifier(mWakeup.fd(), QSocketNotifier::Read, mMainThreadContext.get());
    QObject::connect(wakes, &QSocketNotifier::activated, mMainThreadContext.get(), [this] {
        mWakeup.consume();
        mSettleTimer->start();
    });
}

SetupChangeNotifier::~SetupChangeNotifier() = default;

// An eventfd rather than a queued call: no allocation or lock on the backend's thread, and wakes
// that come before the main thread reads it add up to one.
void SetupChangeNotifier::wake()
{
    mWakeup.signal();
}

void SetupChangeNotifier::notify()
{
    if (mNotifyProc == nullptr)
        return;
    const MIDINotification message{kMIDIMsgSetupChanged, sizeof(MIDINotification)};
    // Last statement: the proc may dispose of the client and with it this object.
    mNotifyProc(&message, mNotifyRefCon);
}

} // namespace Platform
