// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/DisplayEventPump.h"

#include <QSocketNotifier>

namespace Platform {

DisplayEventPump::DisplayEventPump(DisplayEventSource& source)
{
    if (source.fileDescriptor() < 0)
        return;
    mNotifier = std::make_unique<QSocketNotifier>(source.fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this, &source] {
        // A broken connection stays readable for ever: stop listening to it.
        if (!source.processPendingEvents())
            mNotifier->setEnabled(false);
    });
}

DisplayEventPump::~DisplayEventPump() = default;

} // namespace Platform
