// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Settings across versions: a file of an earlier version (the six records and one "target
// application") drives this listener as it drove that one, and a file this version writes (a list of
// applications, an extra button) drives the previous release's listener through the first listed
// application. That listener is built from history by scripts/previous-release-listener.sh and named
// in CUEBOLT_PREVIOUS_LISTENER.
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "TemporaryDirectory.h"

#include "ApplicationList.h"
#include "DefaultMappings.h"

#include "Platform/Linux/FilePreferenceStore.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace TestSupport;
using namespace ApplicationList;

namespace {

const std::string kListenerID = MainJobRig::listenerBundleIdentifier();
const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};
const std::vector<std::uint8_t> kUndo = {0xF0, 0x7D, 0x10, 0xF7};

enum class Listener { ThisVersion, PreviousRelease };

struct CompatibilityCase {
    const char* name;
    Listener listener;
    std::function<void(Platform::PreferenceStore&)> write;
    bool ardourPlays; // else GarageBand does
};

void PrintTo(const CompatibilityCase& c, std::ostream* os)
{
    *os << c.name;
}

void earlierVersionsFile(Platform::PreferenceStore& store)
{
    store.CFPreferencesSetValue(ListenerPaneContract::kMappingsKey,
                                Platform::PlistValue(DefaultMappings::records()), kListenerID);
    store.CFPreferencesSetValue(TargetApplications::kTargetKey, Platform::PlistValue("Ardour"), kListenerID);
}

std::function<void(Platform::PreferenceStore&)> thisVersionsFile(Applications applications)
{
    return [applications](Platform::PreferenceStore& store) {
        store.CFPreferencesSetValue(ListenerPaneContract::kMappingsKey,
                                    Platform::PlistValue(DefaultMappings::records()), kListenerID);
        storeApplications(store, kListenerID, applications);
        storeExtraButtons(store, kListenerID,
                          {{"Undo",
                            Platform::PlistData(kUndo.begin(), kUndo.end()),
                            {{"Ardour", {Platform::KeyChord::Control, "z"}},
                             {"GarageBand", {Platform::KeyChord::Control, "z"}}}}});
    };
}

class SettingsCompatibilityTest : public testing::TestWithParam<CompatibilityCase> {
protected:
    void SetUp() override
    {
        std::string executable = MainJobRig::listenerExecutable();
        if (GetParam().listener == Listener::PreviousRelease) {
            const char* previous = std::getenv("CUEBOLT_PREVIOUS_LISTENER");
            if (!previous || !*previous)
                GTEST_SKIP()
                    << "CUEBOLT_PREVIOUS_LISTENER names no listener (scripts/previous-release-listener.sh "
                       "builds one)";
            executable = previous;
        }
        Platform::FilePreferenceStore store;
        GetParam().write(store);
        store.CFPreferencesSynchronize(kListenerID);

        mRig.startTarget();
        mArdour = StandinTarget::startAs(mFolder.path(), "ardour-8.12.0", "Ardour");
        mRig.startListener(executable);
        ASSERT_TRUE(mRig.waitForListenerStart()) << said();
        ASSERT_TRUE(mRig.waitForSenderConnection()) << said();
    }
    std::string said() { return testing::PrintToString(mRig.listener()->lines()); }

    MainJobRig mRig{{.windowManager = PrivateWindowManager::Kind::Openbox}};
    TemporaryDirectory mFolder;
    std::unique_ptr<StandinTarget> mArdour;
};

// The extra button goes first: a listener that knows it presses ctrl+z, one that does not nothing;
// either way the play that follows is the next key that arrives.
TEST_P(SettingsCompatibilityTest, PlayReachesTheApplicationThatListenerDrives)
{
    const int space = xKeyCodeOf(XK_space);
    mRig.sender().send({kUndo, kPlay});
    const auto playedBy = [&](auto&& nextEvent) {
        for (auto event = nextEvent(); event; event = nextEvent())
            if (isKeyPress(*event) && keycodeOf(*event) == space)
                return true;
        return false;
    };
    if (GetParam().ardourPlays) {
        EXPECT_TRUE(playedBy([&] {
            return mArdour->waitForLine([](const std::string& line) { return isKeyPress(line); });
        })) << said();
        EXPECT_FALSE(mRig.nextKeyEvent(0)) << "GarageBand received a key";
    } else {
        EXPECT_TRUE(playedBy([&] { return mRig.nextKeyEvent(); })) << said();
        EXPECT_TRUE(mArdour->staysQuiet(0)) << "Ardour received a key";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsCompatibilityTest,
    testing::Values(
        CompatibilityCase{"EarlierFileThisListener", Listener::ThisVersion, earlierVersionsFile, true},
        CompatibilityCase{"GarageBandFirstPreviousListener", Listener::PreviousRelease,
                          thisVersionsFile({ListedApplication::garageBand(), {"Ardour", {}, {}}}), false},
        CompatibilityCase{"ArdourFirstPreviousListener", Listener::PreviousRelease,
                          thisVersionsFile({{"Ardour", {}, {}}, ListedApplication::garageBand()}), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
