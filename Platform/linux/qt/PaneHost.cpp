// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PaneHost.h"

#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/PreferencePane.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QUrl>

namespace Platform::PaneHost {

namespace {

// The host answers Open at once and opens the pane afterwards.
constexpr int kAnswerTimeoutMs = 10000;

} // namespace

bool isOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(kPaneHostBundleID).value();
}

bool openInRunningHost(const std::filesystem::path& pane)
{
    QDBusMessage open = QDBusMessage::createMethodCall(kPaneHostBundleID, kPaneHostObjectPath,
                                                       "org.freedesktop.Application", "Open");
    open << QStringList{QUrl::fromLocalFile(QString::fromStdString(pane.string())).toString()}
         << QVariantMap();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(open, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    NSLog("the running pane host did not open " + pane.string() + ": " + reply.errorMessage().toStdString());
    return false;
}

bool startHostWithPane(const std::filesystem::path& hostBundle, const std::filesystem::path& pane)
{
    const std::filesystem::path executable = Bundle(hostBundle.string()).executablePath();
    if (QProcess::startDetached(QString::fromStdString(executable.string()),
                                {QString::fromStdString(pane.string())}))
        return true;
    NSLog("cannot start the pane host " + executable.string() + " to open " + pane.string());
    return false;
}

} // namespace Platform::PaneHost
