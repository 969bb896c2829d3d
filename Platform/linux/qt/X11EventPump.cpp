// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11EventPump.h"

#include <QSocketNotifier>

namespace Platform {

X11EventPump::X11EventPump(X11EventSource& source)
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

X11EventPump::~X11EventPump() = default;

} // namespace Platform
