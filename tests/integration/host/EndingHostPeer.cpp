// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// ending_host_peer: a pane host caught as it ends. It owns the host's bus name and object, prints
// "ready", and at the first call to it exits without answering, as a host past its event loop
// that still held the name would leave the request unanswered.
#include "Platform/PreferencePane.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>

#include <cstdio>
#include <cstdlib>

namespace {

class EndingHost : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { std::_Exit(0); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    EndingHost host;
    if (!bus.registerVirtualObject(Platform::kPaneHostObjectPath, &host) ||
        bus.interface()
                ->registerService(Platform::kPaneHostBundleID, QDBusConnectionInterface::DontQueueService)
                .value() != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "cannot own %s on the session bus\n", Platform::kPaneHostBundleID);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
