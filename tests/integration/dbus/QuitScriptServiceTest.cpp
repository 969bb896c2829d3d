// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The quit script against a private session bus: the application's own quit action first, SIGTERM
// when it does not answer, and only the one form of script.
#include "QtTestSupport.h"

#include "FakeWorkspace.h"
#include "Platform/Linux/QuitScriptService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>

#include <atomic>

namespace {

using namespace DBusTest;
using namespace std::chrono_literals;

// An application answering org.freedesktop.Application on a connection of its own, in a thread of
// its own, so that the test's blocking call can be answered.
class QuitAction : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    std::atomic<int> quits{0};
    std::atomic<int> otherActions{0};

public slots:
    void ActivateAction(const QString& action, const QVariantList&, const QVariantMap&)
    {
        ++(action == "quit" ? quits : otherActions);
    }
};

class QuitScriptServiceTest : public PrivateBusTest {
protected:
    std::unique_ptr<Platform::NSAppleScript> compiled(const std::string& name)
    {
        auto script = mService.initWithSource("tell application \"" + name + "\" to quit");
        EXPECT_TRUE(script->compileAndReturnError(nullptr));
        return script;
    }

    Doubles::FakeWorkspace mWorkspace;
    Platform::QuitScriptService mService{mWorkspace, 2000ms};
};

TEST_F(QuitScriptServiceTest, CompilesTheQuitFormOnly)
{
    struct Case {
        std::string source;
        bool compiles;
    };
    const Case cases[] = {
        {"tell application \"System Preferences\" to quit", true},
        {"tell application \"System Preferences\" to activate", false},
        {"tell application System Preferences to quit", false},
        {"tell application \"\" to quit", false},
        {"tell application \"A\" to quit\nbeep", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string error;
        EXPECT_EQ(mService.initWithSource(c.source)->compileAndReturnError(&error), c.compiles);
        EXPECT_EQ(error.empty(), c.compiles);
    }
}

TEST_F(QuitScriptServiceTest, AsksTheApplicationToQuitOnItsBusName)
{
    QThread thread;
    QuitAction application;
    application.moveToThread(&thread);
    thread.start();
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "quit-action");
    ASSERT_TRUE(
        connection.registerObject("/com/example/Quit_me", &application, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService("com.example.Quit-me"));
    mWorkspace.launch("Quit Me", "com.example.Quit-me");

    std::string error;
    EXPECT_TRUE(compiled("Quit Me")->executeAndReturnError(&error)) << error;
    EXPECT_EQ(application.quits, 1);
    EXPECT_EQ(application.otherActions, 0);

    QDBusConnection::disconnectFromBus("quit-action");
    thread.quit();
    thread.wait();
}

TEST_F(QuitScriptServiceTest, ApplicationThatDoesNotAnswerGetsSIGTERM)
{
    for (const std::optional<std::string>& bundleIdentifier :
         {std::optional<std::string>("com.example.nobody"), std::optional<std::string>()}) {
        SCOPED_TRACE(bundleIdentifier.value_or("no bundle identifier"));
        TestSupport::ChildProcess sleeper({"sleep", "60"});
        Doubles::FakeWorkspace workspace;
        workspace.launch("Sleeper", bundleIdentifier, sleeper.pid());
        Platform::QuitScriptService service(workspace, 2000ms);

        auto script = service.initWithSource("tell application \"Sleeper\" to quit");
        ASSERT_TRUE(script->compileAndReturnError(nullptr));
        EXPECT_TRUE(script->executeAndReturnError(nullptr));
        int status = 0;
        ASSERT_TRUE(sleeper.waitForExit(5000, &status));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
}

TEST_F(QuitScriptServiceTest, ApplicationThatDoesNotRunCannotBeAskedToQuit)
{
    mWorkspace.launch("Another", "com.example.another");
    std::string error;

    EXPECT_FALSE(compiled("Absent")->executeAndReturnError(&error));

    EXPECT_EQ(error, "application \"Absent\" isn't running");
}

} // namespace

#include "QuitScriptServiceTest.moc"
