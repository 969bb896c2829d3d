// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HostBus.h"

#include "ApplicationService.h"
#include "Platform/Linux/SessionBusName.h"
#include "Platform/Log.h"
#include "Platform/PreferencePane.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

namespace HostBus {

namespace {

constexpr int forwardTimeoutMs = 10000;

} // namespace

Registration registerHost(ApplicationService& service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        NSLog("no session bus (" + bus.lastError().message().toStdString() +
              "); this pane host runs alone and nothing can reach it");
        return Registration::NoBus;
    }
    if (!bus.registerObject(Platform::kPaneHostObjectPath, &service, QDBusConnection::ExportAllSlots)) {
        NSLog(std::string("cannot export the pane host at ") + Platform::kPaneHostObjectPath +
              "; this pane host runs alone and nothing can reach it");
        return Registration::NoBus;
    }
    switch (Platform::claimSessionBusName(Platform::kPaneHostBundleID)) {
    case Platform::BusNameClaim::Claimed:
        return Registration::Registered;
    case Platform::BusNameClaim::HeldByAnother:
        bus.unregisterObject(Platform::kPaneHostObjectPath);
        return Registration::AlreadyRunning;
    case Platform::BusNameClaim::NoBus:
        break;
    }
    bus.unregisterObject(Platform::kPaneHostObjectPath);
    NSLog("this pane host runs alone and nothing can reach it");
    return Registration::NoBus;
}

bool forwardToRunningHost(const std::optional<std::string>& panePath)
{
    const char* member = panePath ? "Open" : "Activate";
    QDBusMessage call = QDBusMessage::createMethodCall(
        Platform::kPaneHostBundleID, Platform::kPaneHostObjectPath, "org.freedesktop.Application", member);
    if (panePath)
        call << QStringList{QUrl::fromLocalFile(QString::fromStdString(*panePath)).toString()};
    call << QVariantMap();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, forwardTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    NSLog(std::string("the running pane host did not take ") + member + ": " +
          reply.errorMessage().toStdString());
    return false;
}

} // namespace HostBus
