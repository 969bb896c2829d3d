// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The session as the environment names it; the compositor behind a real socket is found by the
// end-to-end tests under headless compositors.
#include "Platform/Linux/DesktopSession.h"

#include "ScopedEnvironmentVariable.h"
#include "TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using Platform::DesktopSession;
using TestSupport::ScopedEnvironmentVariable;
using TestSupport::TemporaryDirectory;
using Kind = DesktopSession::Kind;

namespace {

using Value = std::optional<std::string>;

struct Case {
    std::string name;
    Value waylandDisplay, sessionType, display;
    Kind kind;
    std::string socketUnderRuntimeDir; // empty: none looked for
};

class DesktopSessionTest : public testing::TestWithParam<Case> {};

TEST_P(DesktopSessionTest, TakesTheKindAndSocketFromTheEnvironment)
{
    const Case& c = GetParam();
    TemporaryDirectory runtime; // empty: no compositor answers
    ScopedEnvironmentVariable runtimeDir("XDG_RUNTIME_DIR", runtime.path().string());
    ScopedEnvironmentVariable waylandDisplay("WAYLAND_DISPLAY", c.waylandDisplay);
    ScopedEnvironmentVariable sessionType("XDG_SESSION_TYPE", c.sessionType);
    ScopedEnvironmentVariable display("DISPLAY", c.display);

    const auto session = DesktopSession::detect();
    EXPECT_EQ(session.kind, c.kind);
    EXPECT_EQ(session.x11Display, c.display.value_or(""));
    if (c.socketUnderRuntimeDir.empty()) {
        EXPECT_EQ(session.waylandSocket, "");
        return;
    }
    const std::string socket = (runtime.path() / c.socketUnderRuntimeDir).string();
    EXPECT_EQ(session.waylandSocket, socket);
    EXPECT_EQ(session.compositor, "");
    EXPECT_EQ(session.unknownWhy, "nothing answers at " + socket);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopSessionTest,
    testing::Values(Case{"x11", {}, "x11", ":7", Kind::X11, ""},
                    Case{"display_only", {}, {}, ":7", Kind::X11, ""},
                    Case{"nothing", {}, {}, {}, Kind::None, ""},
                    Case{"wayland_display", "wayland-3", "wayland", ":1", Kind::Wayland, "wayland-3"},
                    // Toolkits follow WAYLAND_DISPLAY whatever the session type says.
                    Case{"wayland_display_in_x11_session", "wayland-3", "x11", ":1", Kind::Wayland,
                         "wayland-3"},
                    Case{"session_type_only", {}, "wayland", ":1", Kind::Wayland, "wayland-0"}),
    [](const auto& info) { return info.param.name; });

TEST(DesktopSessionSocketTest, AnAbsoluteWaylandDisplayIsTheSocketItself)
{
    TemporaryDirectory elsewhere;
    const std::string socket = (elsewhere.path() / "compositor.sock").string();
    ScopedEnvironmentVariable waylandDisplay("WAYLAND_DISPLAY", socket);
    const auto session = DesktopSession::detect();
    EXPECT_EQ(session.kind, Kind::Wayland);
    EXPECT_EQ(session.waylandSocket, socket);
    EXPECT_EQ(session.unknownWhy, "nothing answers at " + socket);
}

// A socket that takes the connection but never answers, as a hung compositor would: the server is
// named from the socket's credentials (this test process), and the start goes on after the bounded
// wait for the globals.
TEST(DesktopSessionSocketTest, AServerThatNeverAnswersIsNamedAndOffersNothing)
{
    TemporaryDirectory runtime;
    const auto socket = runtime.path() / "wayland-silent";
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket.string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 1), 0);
    ScopedEnvironmentVariable runtimeDir("XDG_RUNTIME_DIR", runtime.path().string());
    ScopedEnvironmentVariable waylandDisplay("WAYLAND_DISPLAY", "wayland-silent");

    const auto session = DesktopSession::detect(); // would hang the test where the wait had no bound
    close(server);

    std::string ourName;
    std::getline(std::ifstream("/proc/self/comm"), ourName);
    EXPECT_EQ(session.kind, Kind::Wayland);
    EXPECT_EQ(session.compositorPid, getpid());
    EXPECT_EQ(session.compositor, ourName);
    EXPECT_TRUE(session.globals.empty());
}

} // namespace
