// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers

// A stand-in for the desktop's notification service on the session bus: it owns
// org.freedesktop.Notifications, prints "ready" once it does, then one line per Notify call,
// "Notify<TAB>application<TAB>summary<TAB>body" (tabs and line breaks in them as spaces).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    uint Notify(const QString& application, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        std::printf("Notify\t%s\t%s\t%s\n", qPrintable(oneLine(application)), qPrintable(oneLine(summary)),
                    qPrintable(oneLine(body)));
        std::fflush(stdout);
        return ++mLastId;
    }
    QStringList GetCapabilities() { return {"body"}; }
    void CloseNotification(uint) {}
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = "Cuebolt tests";
        version = "1";
        specVersion = "1.2";
        return "notification-server";
    }

private:
    static QString oneLine(QString text) { return text.replace('\t', ' ').replace('\n', ' '); }

    uint mLastId = 0;
};

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    NotificationServer server;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "notification-server: cannot serve on the session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

#include "main.moc"
