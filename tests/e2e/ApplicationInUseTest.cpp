// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Two listed applications, Ardour and mpv, and a third window the user works in between: each press
// goes to the listed application the user was in last, with that application's key, under openbox
// and under KWin; with neither running, nothing is pressed and one line says why.
#include "HeadlessKWin.h"
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "TemporaryDirectory.h"
#include "WaitUntil.h"
#include "X11Screen.h"

#include "ApplicationList.h"

#include "Platform/Linux/FilePreferenceStore.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

using namespace TestSupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kPresses = 20;
const std::vector<std::uint8_t> kRewind = {0xF0, 0x7D, 0x02, 0xF7};
constexpr long kShift = 0x1; // X's state mask bit

enum class Desktop { Openbox, KWin };

std::string desktopName(Desktop desktop)
{
    return desktop == Desktop::Openbox ? "Openbox" : "KWin";
}

std::unique_ptr<MainJobRig> rigOn(Desktop desktop)
{
    if (desktop == Desktop::Openbox)
        return std::make_unique<MainJobRig>(
            MainJobRig::Options{.windowManager = PrivateWindowManager::Kind::Openbox});
    HeadlessKWin::Options options;
    options.granted.push_back(MainJobRig::listenerExecutable());
    return std::make_unique<MainJobRig>(MainJobRig::Options{
        .windowManager = std::nullopt, .desktop = std::make_shared<HeadlessKWin>(options)});
}

// A stand-in under an application's executable name, with its window.
struct Application {
    Application(const fs::path& folder, const std::string& executable, const std::string& title)
        : title(title), standin(StandinTarget::startAs(folder, executable, title))
    {
    }
    std::string title;
    std::unique_ptr<StandinTarget> standin;
};

class ApplicationInUseTest : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (GetParam() == Desktop::KWin)
            if (const auto why = HeadlessKWin::unavailable())
                GTEST_SKIP() << *why;
        mRig = rigOn(GetParam());
        Platform::FilePreferenceStore store;
        ApplicationList::storeApplications(store, kListenerID, {{"Ardour", {}, {}}, {"mpv", {}, {}}});
        store.CFPreferencesSynchronize(kListenerID);
        mScreen = std::make_unique<X11Screen>();
        mArdour = std::make_unique<Application>(mFolder.path(), "ardour-8.12.0", "Ardour");
        mMpv = std::make_unique<Application>(mFolder.path(), "mpv", "mpv");
        mEditor = std::make_unique<Application>(mFolder.path(), "editor", "Editor");
        mRig->startListener();
        ASSERT_TRUE(mRig->waitForListenerStart()) << listenerSaid();
        ASSERT_TRUE(mRig->waitForSenderConnection()) << listenerSaid();
    }

    std::string listenerSaid() { return testing::PrintToString(mRig->listener()->lines()); }

    // As a user switches: through the taskbar.
    void use(const Application& application)
    {
        const auto window = mScreen->viewableWindowTitled(application.title);
        ASSERT_TRUE(window) << application.title;
        ASSERT_TRUE(mScreen->activateFromTaskbar(*window)) << application.title;
    }
    // The listener has seen the switch once it says where the keys go now.
    void expectKeysGoTo(const std::string& name, std::size_t times)
    {
        ASSERT_TRUE(
            waitUntil([&] { return mRig->listener()->countLines("the keys go to " + name) >= times; }, 5s))
            << listenerSaid();
    }
    // Whether the rewind press reached the application with the modifiers of its key.
    bool rewindReaches(Application& application, long modifiers)
    {
        const int left = xKeyCodeOf(XK_Left);
        const auto press = application.standin->waitForLine(
            [&](const std::string& line) { return isKeyPress(line) && keycodeOf(line) == left; });
        return press && (modifierStateOf(*press) & kShift) == modifiers;
    }
    static bool quiet(Application& application) { return application.standin->staysQuiet(0); }

    static inline const std::string kListenerID = MainJobRig::listenerBundleIdentifier();
    TemporaryDirectory mFolder;
    std::unique_ptr<MainJobRig> mRig;
    std::unique_ptr<X11Screen> mScreen;
    std::unique_ptr<Application> mArdour, mMpv, mEditor;
};

TEST_P(ApplicationInUseTest, EachPressGoesToTheListedApplicationUsedLastWithItsKey)
{
    int atArdour = 0, atMpv = 0;
    // KWin's window list carries each window's state, so even a switch the listener reads together
    // with the next one is seen. An X property change carries no value: a window active for less
    // than the listener takes to read the change is not seen, so under X11 the user stays in mpv
    // until the listener has seen it, as a person using it does.
    const bool switchesReadLate = GetParam() == Desktop::KWin;
    for (int round = 1; round <= kPresses; ++round) {
        use(*mMpv);
        if (!switchesReadLate)
            expectKeysGoTo("mpv", std::size_t(round));
        use(*mEditor);
        expectKeysGoTo("mpv", std::size_t(round));
        mRig->sender().send({kRewind});
        atMpv += rewindReaches(*mMpv, 0);

        use(*mArdour);
        expectKeysGoTo("Ardour", std::size_t(round));
        mRig->sender().send({kRewind});
        atArdour += rewindReaches(*mArdour, kShift);
    }
    std::cout << "[ figures ] mpv used, then another window: " << atMpv << " of " << kPresses
              << " presses reached mpv with Left; Ardour in use: " << atArdour << " of " << kPresses
              << " reached Ardour with shift+Left\n";
    EXPECT_EQ(atMpv, kPresses) << listenerSaid();
    EXPECT_EQ(atArdour, kPresses) << listenerSaid();
    EXPECT_TRUE(quiet(*mEditor)) << "a key reached the window that is not listed";
}

TEST_P(ApplicationInUseTest, WithNeitherRunningNothingIsPressedAndOneLineSaysWhy)
{
    const std::string line = "no application that receives the keys runs (Ardour or mpv)";
    mArdour.reset();
    mMpv.reset();
    ASSERT_TRUE(waitUntil([&] { return mRig->listener()->countLines(line) == 1; }, 5s)) << listenerSaid();
    use(*mEditor);
    for (int press = 0; press < kPresses; ++press)
        mRig->sender().send({kRewind});
    // The listener takes the messages in order: once a press after mpv started again reaches it,
    // the twenty before it were handled.
    mMpv = std::make_unique<Application>(mFolder.path() / "again", "mpv", "mpv");
    expectKeysGoTo("mpv", 1);
    mRig->sender().send({kRewind});
    ASSERT_TRUE(rewindReaches(*mMpv, 0)) << listenerSaid();
    const bool editorQuiet = quiet(*mEditor);
    std::cout << "[ figures ] neither running: " << kPresses << " presses, the editor received "
              << (editorQuiet ? "nothing" : "keys") << ", the listener said \"" << line << "\" "
              << mRig->listener()->countLines(line) << " time(s)\n";
    EXPECT_TRUE(editorQuiet);
    EXPECT_EQ(mRig->listener()->countLines(line), 1u) << listenerSaid();
}

INSTANTIATE_TEST_SUITE_P(Desktops, ApplicationInUseTest, testing::Values(Desktop::Openbox, Desktop::KWin),
                         [](const auto& info) { return desktopName(info.param); });

} // namespace
