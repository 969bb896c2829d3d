// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// cmake --install into a scratch prefix (with a space in it, as home folders have): the bundles as
// built, a valid desktop entry, and installed code that finds the installed host.
#include "HostTestSupport.h"
#include "QtWaitUntil.h"

#include <sstream>

using namespace HostTest;

namespace {

const fs::path buildTree = BUILD_TREE;
const fs::path builtBundles = buildTree / "bundles";

std::string readFile(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> run(const std::vector<std::string>& argv, int* exitCode)
{
    TestSupport::CapturedProcess process(argv);
    const auto status = process.waitForExit(120s);
    *exitCode = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    return process.lines();
}

class InstallTest : public HostFixture {
protected:
    static void SetUpTestSuite()
    {
        sScratch = std::make_unique<TestSupport::TemporaryDirectory>();
        sPrefix = sScratch->path() / "my prefix";
        int exitCode = 0;
        const auto output =
            run({CMAKE_COMMAND, "--install", buildTree.string(), "--prefix", sPrefix.string()}, &exitCode);
        ASSERT_EQ(exitCode, 0) << [&] {
            std::string text;
            for (const auto& line : output)
                text += line + '\n';
            return text;
        }();
    }
    static void TearDownTestSuite() { sScratch.reset(); }

    static fs::path applications() { return sPrefix / "Applications"; }
    static fs::path installedHost() { return applications() / "System Preferences.app"; }
    static fs::path installedListener()
    {
        return applications() /
               "Cuebolt.prefPane/Contents/Resources/CueboltListener.app/Contents/MacOS/CueboltListener";
    }

    // desktop-file-validate finds nothing wrong with the entry.
    static void expectValidDesktopEntry(const fs::path& entry)
    {
        if (!TestSupport::haveProgram("desktop-file-validate"))
            GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
        int exitCode = 0;
        const auto complaints = run({"desktop-file-validate", entry.string()}, &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_TRUE(complaints.empty()) << complaints.front();
    }

    static inline std::unique_ptr<TestSupport::TemporaryDirectory> sScratch;
    static inline fs::path sPrefix;
};

TEST_F(InstallTest, BundlesAreInstalledAsBuiltWithTheirModes)
{
    for (const char* bundle : {"System Preferences.app", "Cuebolt.prefPane"}) {
        SCOPED_TRACE(bundle);
        for (const auto& entry : fs::recursive_directory_iterator(builtBundles / bundle)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path installed = applications() / fs::relative(entry.path(), builtBundles);
            ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
            EXPECT_EQ(fs::status(installed).permissions(), entry.status().permissions()) << installed;
        }
    }
    const auto hostMode = fs::status(installedHost() / "Contents/MacOS/System Preferences").permissions();
    EXPECT_NE(hostMode & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(fs::is_regular_file(applications() / "Cuebolt.prefPane/Contents/MacOS/Cuebolt"));
    EXPECT_TRUE(fs::is_regular_file(installedListener()));
}

TEST_F(InstallTest, DesktopEntryOpensTheInstalledPaneInTheInstalledHost)
{
    const fs::path entry = sPrefix / "share/applications/cuebolt.desktop";
    const std::string text = readFile(entry);
    EXPECT_NE(text.find("\nName=Cuebolt\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nExec=\"" + installedHost().string() + "/Contents/MacOS/System Preferences\" \"" +
                        (applications() / "Cuebolt.prefPane").string() + "\"\n"),
              std::string::npos)
        << text;
    expectValidDesktopEntry(entry);
}

// KWin gives its window management and fake input to the program named first in the Exec= of an
// entry that lists them: the installed listener, and no menu shows the entry.
TEST_F(InstallTest, ListenerEntryGrantsKWinsInterfacesToTheInstalledListener)
{
    const fs::path entry = sPrefix / "share/applications/cuebolt-listener.desktop";
    const std::string text = readFile(entry);
    for (const std::string& line :
         {"\nExec=\"" + installedListener().string() + "\"\n", std::string("\nNoDisplay=true\n"),
          std::string(
              "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management\n")})
        EXPECT_NE(text.find(line), std::string::npos) << line << " is not in\n" << text;
    expectValidDesktopEntry(entry);
}

TEST_F(InstallTest, IconAndMetainfoAreInTheStandardPlaces)
{
    const fs::path share = sPrefix / "share";
    EXPECT_NE(readFile(share / "applications/cuebolt.desktop").find("\nIcon=cuebolt\n"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps/cuebolt.svg"));
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor" / size / "apps/cuebolt.png")) << size;
    EXPECT_TRUE(fs::is_regular_file(share / "metainfo/com.plexwerk.cuebolt.metainfo.xml"));
    EXPECT_TRUE(fs::is_regular_file(share / "doc/cuebolt/copyright"));
}

TEST_F(InstallTest, CodeInsideTheInstalledPaneFindsTheInstalledHost)
{
    const fs::path peer =
        applications() / "Cuebolt.prefPane/Contents/Resources/Peer.app/Contents/MacOS/workspace_peer";
    fs::create_directories(peer.parent_path());
    fs::copy_file(WORKSPACE_PEER, peer);
    int exitCode = 0;
    const auto output = run({peer.string(), "find", busName}, &exitCode);
    fs::remove_all(peer.parent_path().parent_path().parent_path());
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.back(), installedHost().string());
}

TEST_F(InstallTest, InstalledHostShowsAPane)
{
    TestSupport::CapturedProcess host(
        {(installedHost() / "Contents/MacOS/System Preferences").string(), testPane.string()});
    EXPECT_TRUE(host.waitForLine("TestPane: view shown Test.prefPane", 10s)) << output(host);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(hostOnBus));
    EXPECT_EQ(quitHost().type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(exitCode(host), 0);
}

} // namespace
