// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/QuitScriptService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include <csignal>
#include <regex>

namespace Platform {

namespace {

// The object path an application answers org.freedesktop.Application at: its bus name with
// the dots as slashes and dashes as underscores.
QString objectPathOfBusName(const std::string& busName)
{
    QString path = QLatin1Char('/') + QString::fromStdString(busName);
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

bool askToQuitOverBus(const std::string& busName, std::chrono::milliseconds timeout, std::string& error)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = "no session bus";
        return false;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromStdString(busName), objectPathOfBusName(busName),
                                       "org.freedesktop.Application", "ActivateAction");
    call << QString("quit") << QVariant::fromValue(QVariantList()) << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, static_cast<int>(timeout.count()));
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    error = busName + " did not take the quit action: " + reply.errorMessage().toStdString();
    return false;
}

class QuitScript : public NSAppleScript {
public:
    QuitScript(std::string source, Workspace& workspace, std::chrono::milliseconds timeout)
        : mSource(std::move(source)), mWorkspace(workspace), mTimeout(timeout)
    {
    }

    bool compileAndReturnError(std::string* errorInfo) override
    {
        static const std::regex form(R"re(tell application "([^"]+)" to quit)re");
        std::smatch match;
        if (!std::regex_match(mSource, match, form))
            return fail(errorInfo,
                        "only the form tell application \"Name\" to quit is understood, not: " + mSource);
        mApplicationName = match[1];
        return true;
    }

    bool executeAndReturnError(std::string* errorInfo) override
    {
        if (mApplicationName.empty() && !compileAndReturnError(errorInfo))
            return false;
        bool found = false;
        std::string error;
        for (const PlistDictionary& application : mWorkspace.launchedApplications()) {
            const auto* name = valueFor<std::string>(application, NSApplicationName);
            if (!name || *name != mApplicationName)
                continue;
            found = true;
            if (quit(application, error))
                return true;
        }
        return fail(errorInfo, found ? error : "application \"" + mApplicationName + "\" isn't running");
    }

private:
    bool quit(const PlistDictionary& application, std::string& error) const
    {
        if (const auto* busName = valueFor<std::string>(application, NSApplicationBundleIdentifier))
            if (askToQuitOverBus(*busName, mTimeout, error))
                return true;
        const auto* pid = valueFor<std::int64_t>(application, NSApplicationProcessIdentifier);
        if (pid && ::kill(static_cast<pid_t>(*pid), SIGTERM) == 0)
            return true;
        error = "cannot ask \"" + mApplicationName + "\" to quit";
        return false;
    }

    static bool fail(std::string* errorInfo, const std::string& error)
    {
        if (errorInfo)
            *errorInfo = error;
        return false;
    }

    std::string mSource;
    Workspace& mWorkspace;
    std::chrono::milliseconds mTimeout;
    std::string mApplicationName; // set by a successful compile
};

} // namespace

std::unique_ptr<NSAppleScript> QuitScriptService::initWithSource(const std::string& source)
{
    return std::make_unique<QuitScript>(source, mWorkspace, mReplyTimeout);
}

} // namespace Platform
