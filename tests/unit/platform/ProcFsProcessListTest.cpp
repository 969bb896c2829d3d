// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/ProcFsProcessList.h"
#include "PlatformTestSupport.h"
#include "PrivateServers.h"
#include "ScopedEnvironmentVariable.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

using namespace Platform;
using PlatformTest::TemporaryDirectory;
namespace fs = std::filesystem;

namespace {

std::optional<RunningProcess> find(pid_t pid)
{
    for (auto& process : ProcFsProcessList().runningProcesses())
        if (process.pid == pid)
            return process;
    return std::nullopt;
}

// Waits until the child has executed the program (before that it still shows as this test).
std::optional<RunningProcess> findNamed(pid_t pid, const std::string& name)
{
    std::optional<RunningProcess> found;
    TestSupport::waitUntil([&] {
        found = find(pid);
        return found && found->name == name;
    });
    return found;
}

TEST(ProcFsProcessList, NamesABundledApplicationAfterItsBundle)
{
    TemporaryDirectory dir;
    const auto app = PlatformTest::makeBundle(dir.path(), "T.app",
                                              PlistDictionary{{"CFBundleIdentifier", "com.example.t"}}, "T");
    TestSupport::ChildProcess child({(app / "Contents" / "MacOS" / "T").string(), "wait"});

    const auto process = findNamed(child.pid(), "T");
    ASSERT_TRUE(process);
    EXPECT_EQ(process->name, "T");
    EXPECT_EQ(process->bundlePath, app.string());
    EXPECT_EQ(process->bundleIdentifier, "com.example.t");
}

TEST(ProcFsProcessList, NamesOtherProcessesAfterTheirExecutableFile)
{
    const auto self = find(::getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->name, fs::read_symlink("/proc/self/exe").filename().string());
    EXPECT_FALSE(self->bundlePath);
    EXPECT_FALSE(self->bundleIdentifier);
}

TEST(ProcFsProcessList, NamesAProcessWhoseExecutableWasDeletedWithoutTheMark)
{
    TemporaryDirectory dir;
    const auto executable = dir.path() / "a-rather-long-program-name";
    fs::copy_file(CUEBOLT_PLATFORM_PROBE, executable);
    TestSupport::ChildProcess child({executable.string(), "wait"});
    ASSERT_TRUE(findNamed(child.pid(), executable.filename().string()));

    fs::remove(executable);
    const auto process = find(child.pid());
    ASSERT_TRUE(process);
    EXPECT_EQ(process->name, "a-rather-long-program-name");
}

// Another login, or a test's private bus and display, is another session.
struct SessionCase {
    const char* name;
    std::optional<std::string> busAddress;
    std::optional<std::string> display;
    bool listed;
    friend void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }
};

class ProcFsSessionTest : public testing::TestWithParam<SessionCase> {};

TEST_P(ProcFsSessionTest, ListsOnlyProcessesOfThisSession)
{
    using TestSupport::ScopedEnvironmentVariable;
    const std::string ourBus = "unix:path=/tmp/cuebolt-test-bus-ours";
    const std::string ourDisplay = ":4242";
    ScopedEnvironmentVariable bus("DBUS_SESSION_BUS_ADDRESS", ourBus);
    ScopedEnvironmentVariable display("DISPLAY", ourDisplay);
    TemporaryDirectory dir;
    const auto executable = dir.path() / "session-member";
    fs::copy_file(CUEBOLT_PLATFORM_PROBE, executable);

    std::unique_ptr<TestSupport::ChildProcess> child;
    {
        ScopedEnvironmentVariable childBus("DBUS_SESSION_BUS_ADDRESS", GetParam().busAddress);
        ScopedEnvironmentVariable childDisplay("DISPLAY", GetParam().display);
        child = std::make_unique<TestSupport::ChildProcess>(
            std::vector<std::string>{executable.string(), "wait"});
    }
    // Until the child has executed the program it is this test's copy, of this session; its new
    // environment is readable a moment after its new executable.
    const fs::path procDir = "/proc/" + std::to_string(child->pid());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        std::ifstream environment(procDir / "environ");
        return fs::read_symlink(procDir / "exe").filename() == "session-member" &&
               environment.peek() != std::ifstream::traits_type::eof();
    }));
    EXPECT_EQ(find(child->pid()).has_value(), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, ProcFsSessionTest,
    testing::Values(SessionCase{"SameBusAndDisplay", "unix:path=/tmp/cuebolt-test-bus-ours", ":4242", true},
                    SessionCase{"SameBusOnly", "unix:path=/tmp/cuebolt-test-bus-ours", ":7", true},
                    SessionCase{"SameDisplayOnly", "unix:path=/tmp/other", ":4242", true},
                    SessionCase{"AnotherBusAndDisplay", "unix:path=/tmp/other", ":7", false},
                    SessionCase{"NeitherVariable", std::nullopt, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
