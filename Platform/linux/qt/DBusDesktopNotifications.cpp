// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/DBusDesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace Platform {

namespace {

// The notification disappears after the server's usual time.
constexpr int kServerDefaultTimeout = -1;

} // namespace

void DBusDesktopNotifications::notify(const std::string& summary, const std::string& body)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "Notify");
    call << QString::fromStdString(mApplicationName) << quint32(0) << QString()
         << QString::fromStdString(summary) << QString::fromStdString(body) << QStringList() << QVariantMap()
         << qint32(kServerDefaultTimeout);
    QDBusConnection::sessionBus().asyncCall(call);
}

} // namespace Platform
