// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/SessionBusName.h"

#include "Platform/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace Platform {

BusNameClaim claimSessionBusName(const std::string& name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        NSLog("no session bus (" + bus.lastError().message().toStdString() + "); cannot claim the name " +
              name);
        return BusNameClaim::NoBus;
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        QString::fromStdString(name), QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        NSLog("cannot claim the bus name " + name + " (" + reply.error().message().toStdString() + ")");
        return BusNameClaim::NoBus;
    }
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? BusNameClaim::Claimed
                                                                        : BusNameClaim::HeldByAnother;
}

} // namespace Platform
