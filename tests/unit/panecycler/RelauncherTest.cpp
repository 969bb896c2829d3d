// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CBRelauncherController.h"

#include "FakeApplication.h"
#include "FakeWorkspace.h"
#include "RecordingScripts.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

const std::string kHostID = "com.apple.systempreferences";
const std::string kPanecycler = "/Library/PreferencePanes/Cuebolt.prefPane/Contents/Resources/Panecycler.app";
const std::string kQuitSystemPreferences = "tell application \"System Preferences\" to quit";

class RelauncherTest : public testing::Test {
protected:
    RelauncherTest() { mWorkspace.setAppBundlePath(kHostID, "/Applications/System Preferences.app"); }

    void wake(const std::string& bundlePath = kPanecycler)
    {
        mController = std::make_unique<CBRelauncherController>(
            RelauncherServices{mApplication, mWorkspace, mScripts, bundlePath});
        mController->awakeFromNib();
    }

    Doubles::FakeApplication mApplication;
    Doubles::FakeWorkspace mWorkspace;
    Doubles::RecordingScripts mScripts;
    std::unique_ptr<CBRelauncherController> mController;
};

TEST_F(RelauncherTest, HostNotRunningOpensThePaneAtOnceWithoutAScript)
{
    mWorkspace.launch("Finder", "com.example.finder");

    wake();

    EXPECT_TRUE(mScripts.compiled.empty());
    EXPECT_EQ(mWorkspace.openedFiles(), Strings{"/Library/PreferencePanes/Cuebolt.prefPane"});
    EXPECT_EQ(mApplication.terminateCount(), 1);
}

TEST_F(RelauncherTest, RunningHostIsAskedToQuitAndThePaneReopensAfterItsEnd)
{
    mWorkspace.launch("System Preferences", kHostID);

    wake();

    EXPECT_EQ(mScripts.compiled, Strings{kQuitSystemPreferences});
    EXPECT_EQ(mScripts.executed, Strings{kQuitSystemPreferences});
    EXPECT_TRUE(mWorkspace.openedFiles().empty());
    EXPECT_EQ(mApplication.terminateCount(), 0);

    mWorkspace.terminate("System Preferences");

    EXPECT_EQ(mWorkspace.openedFiles(), Strings{"/Library/PreferencePanes/Cuebolt.prefPane"});
    EXPECT_EQ(mApplication.terminateCount(), 1);
    EXPECT_EQ(mApplication.lastTerminateSender(), mController.get());
}

TEST_F(RelauncherTest, OnlyTheHostsEndEndsTheWait)
{
    mWorkspace.launch("System Preferences", kHostID);
    mWorkspace.launch("Editor", "com.example.editor");
    mWorkspace.launch("xterm", std::nullopt);
    wake();

    mWorkspace.terminate("Editor"); // another application
    mWorkspace.terminate("xterm");  // no bundle identifier at all

    EXPECT_TRUE(mWorkspace.openedFiles().empty());
    EXPECT_EQ(mApplication.terminateCount(), 0);
}

TEST_F(RelauncherTest, ScriptThatDoesNotCompileIsNotExecutedAndPanecyclerWaits)
{
    mScripts.compiles = false;
    mWorkspace.launch("System Preferences", kHostID);

    wake();

    EXPECT_EQ(mScripts.compiled.size(), 1u);
    EXPECT_TRUE(mScripts.executed.empty());
    EXPECT_EQ(mApplication.terminateCount(), 0);
}

TEST_F(RelauncherTest, HostWhoseBundleCannotBeFoundIsNamedAsItRuns)
{
    Doubles::FakeWorkspace workspace; // knows no bundle paths
    workspace.launch("Einstellungen", kHostID);
    CBRelauncherController controller({mApplication, workspace, mScripts, kPanecycler});

    controller.awakeFromNib();

    EXPECT_EQ(mScripts.executed, Strings{"tell application \"Einstellungen\" to quit"});
}

TEST_F(RelauncherTest, OutsideAnyPaneBundleTheHostQuitsAndNothingIsOpened)
{
    mWorkspace.launch("System Preferences", kHostID);
    wake("/Applications/Panecycler.app");
    EXPECT_EQ(mScripts.executed, Strings{kQuitSystemPreferences});

    mWorkspace.terminate("System Preferences");

    EXPECT_TRUE(mWorkspace.openedFiles().empty());
    EXPECT_EQ(mApplication.terminateCount(), 1);
}

TEST_F(RelauncherTest, EnclosingPaneBundleIsTheInnermostWithTheExactExtension)
{
    struct Case {
        std::string panecycler;
        std::optional<std::string> pane;
    };
    const Case cases[] = {
        {kPanecycler, "/Library/PreferencePanes/Cuebolt.prefPane"},
        {"/a/Outer.prefPane/Contents/Resources/Inner.prefPane/Contents/Resources/Panecycler.app",
         "/a/Outer.prefPane/Contents/Resources/Inner.prefPane"},
        {"/a/Cuebolt.PrefPane/Contents/Resources/Panecycler.app", std::nullopt},
        {"/a/Outer.prefPane/Cuebolt.PrefPane/Panecycler.app", "/a/Outer.prefPane"},
        {"/Cuebolt.prefpane/Panecycler.app", std::nullopt},
        {"/Panecycler.app", std::nullopt},
        {"Panecycler.app", std::nullopt},
        {"", std::nullopt},
        {"/x.prefPane", "/x.prefPane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panecycler);
        CBRelauncherController controller({mApplication, mWorkspace, mScripts, c.panecycler});
        EXPECT_EQ(controller.pathToPrefsPane(), c.pane);
    }
}

TEST_F(RelauncherTest, ControllerGoneHearsNoMoreTerminations)
{
    mWorkspace.launch("System Preferences", kHostID);
    wake();
    mController.reset();

    mWorkspace.terminate("System Preferences");

    EXPECT_TRUE(mWorkspace.openedFiles().empty());
    EXPECT_EQ(mApplication.terminateCount(), 0);
}

} // namespace
