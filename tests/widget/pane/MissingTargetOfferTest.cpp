// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The first open of the mappings page: the line above the list when a listed application is not
// installed, and the installed known applications offered in its place or beside it; the check box of the
// listener tab that turns the notifications of presses that did nothing on and off.
#include "PaneFixture.h"

#include "ApplicationList.h"
#include "ListenerPaneContract.h"
#include "ScopedEnvironmentVariable.h"
#include "TargetApplications.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <fstream>

using namespace Platform;
using namespace TargetApplications;

namespace {

constexpr const char* kPrefsChanged = "Cuebolt prefs changed";

// Desktop entries and PATH in scratch folders: the machine's own installed applications stay out.
class MissingTargetOfferTest : public PaneTest {
protected:
    void install(const fs::path& folder, const std::string& file, const std::string& entry)
    {
        fs::create_directories(folder);
        std::ofstream(folder / file) << "[Desktop Entry]\n" << entry;
    }
    void installEntry(const std::string& file, const std::string& entry)
    {
        install(mDataDirs / "applications", file, entry);
    }
    void installExecutable(const std::string& name)
    {
        install(mPath, name, "");
        fs::permissions(mPath / name, fs::perms::owner_all);
    }
    void store(const char* key, const PlistValue& value)
    {
        mMemoryPreferences.storeOnDisk(key, value, kListenerID);
    }

    QFrame* offer() const { return widget<QFrame>("mMissingTargetOffer"); }
    QString message() const { return widget<QLabel>("mMissingTargetMessage")->text(); }
    std::vector<QString> listed() const
    {
        std::vector<QString> names;
        for (const auto* item : widget<QListWidget>("mApplicationList")->findItems("*", Qt::MatchWildcard))
            names.push_back(item->text());
        return names;
    }
    std::vector<QString> offered() const
    {
        std::vector<QString> titles;
        for (const auto* button : offer()->findChildren<QPushButton*>())
            titles.push_back(button->text());
        return titles;
    }

    fs::path mDataDirs = mTemp.path() / "share";
    fs::path mPath = mTemp.path() / "bin";
    TestSupport::ScopedEnvironmentVariable mDataHome{"XDG_DATA_HOME", (mTemp.path() / "home-share").string()};
    TestSupport::ScopedEnvironmentVariable mDataDirsVariable{"XDG_DATA_DIRS", mDataDirs.string()};
    TestSupport::ScopedEnvironmentVariable mPathVariable{"PATH", mPath.string()};
};

TEST_F(MissingTargetOfferTest, GarageBandMissingOffersTheInstalledKnownApplicationsAndOneClickChoosesOne)
{
    installEntry("org.ardour.Ardour.desktop",
                 "Type=Application\nName=Ardour 8\nExec=/opt/Ardour-8.12.0/bin/ardour8 %f\n");
    installEntry(
        "mpv.desktop",
        "Type=Application\nName=mpv Media Player\nExec=mpv --player-operation-mode=pseudo-gui -- %U\n");
    installEntry("audacity.desktop", "Type=Application\nName=Audacity\nExec=audacity %F\nHidden=true\n");
    installEntry("vlc.desktop", "Type=Application\nName=VLC\nExec=vlc %U\nNoDisplay=true\n");
    installEntry("lmms.desktop", "Type=Link\nName=LMMS\nExec=lmms\n");
    installEntry("editor.desktop", "Type=Application\nName=Editor\nExec=editor %F\n");
    openPane();

    ASSERT_FALSE(offer()->isHidden());
    EXPECT_EQ(message(), "GarageBand is not installed on this computer. Send the keys to one that is:");
    EXPECT_EQ(offered(), (std::vector<QString>{"Ardour", "mpv"}));
    EXPECT_FALSE(mMemoryPreferences.onDisk(kTargetKey, kListenerID)) << "opening writes nothing";

    const auto before = posted(kPrefsChanged).size();
    widget<QPushButton>("mOffermpv")->click();
    // In place of GarageBand: a first-run user picks the application to use, not a second one.
    EXPECT_EQ(mMemoryPreferences.onDisk(ApplicationList::kApplicationsKey, kListenerID),
              PlistValue(PlistArray{PlistDictionary{{"application", "mpv"}}}));
    EXPECT_EQ(mMemoryPreferences.onDisk(kTargetKey, kListenerID), PlistValue("mpv"));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
    EXPECT_EQ(listed(), std::vector<QString>{"mpv"});
    EXPECT_TRUE(offer()->isHidden());
}

TEST_F(MissingTargetOfferTest, AmongSeveralTheMissingOnesAreNamedAndAnOfferedOneJoinsTheList)
{
    installEntry("mpv.desktop", "Type=Application\nName=mpv Media Player\nExec=mpv -- %U\n");
    installEntry("vlc.desktop", "Type=Application\nName=VLC\nExec=vlc %U\n");
    store(ApplicationList::kApplicationsKey,
          PlistArray{PlistDictionary{{"application", "Ardour"}}, PlistDictionary{{"application", "mpv"}},
                     PlistDictionary{{"application", "Audacity"}}});
    openPane();

    ASSERT_FALSE(offer()->isHidden());
    EXPECT_EQ(message(), "Ardour and Audacity are not installed on this computer. Add one that is:");
    EXPECT_EQ(offered(), std::vector<QString>{"VLC"}) << "mpv is listed already";
    widget<QPushButton>("mOfferVLC")->click();
    EXPECT_EQ(listed(), (std::vector<QString>{"Ardour", "mpv", "Audacity", "VLC"}));
    EXPECT_FALSE(offer()->isHidden()) << "Ardour and Audacity are still missing";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the clicked button goes
    EXPECT_TRUE(offered().empty());
}

TEST_F(MissingTargetOfferTest, NothingKnownInstalledSaysSoAndPointsToOther)
{
    installEntry("editor.desktop", "Type=Application\nName=Editor\nExec=editor %F\n");
    store(kTargetKey, "Rosegarden");
    openPane();
    ASSERT_FALSE(offer()->isHidden());
    EXPECT_EQ(message(),
              "Rosegarden is not installed on this computer. Neither is any other application Cuebolt "
              "knows: add \u201cOther\u2026\u201d below and type the keys your application answers to.");
    EXPECT_TRUE(offered().empty());
}

struct InstalledCase {
    const char* name;
    const char* target;     // stored; none: GarageBand
    const char* other;      // the stored "other application"
    const char* entry;      // a desktop entry's Exec, if any
    const char* executable; // an executable on PATH, if any
    bool garageBandBundle;
    bool lineShown;
    const char* entryFile = "app.desktop";
    friend void PrintTo(const InstalledCase& c, std::ostream* os) { *os << c.name; }
};

class InstalledTest : public MissingTargetOfferTest, public testing::WithParamInterface<InstalledCase> {};

TEST_P(InstalledTest, TheLineShowsOnlyWhileTheListedApplicationIsNotInstalled)
{
    const InstalledCase& c = GetParam();
    if (c.target)
        store(kTargetKey, c.target);
    if (c.other)
        store(kOtherApplicationKey, c.other);
    if (c.entry)
        installEntry(c.entryFile, std::string("Type=Application\nName=App\nExec=") + c.entry + "\n");
    if (c.executable)
        installExecutable(c.executable);
    if (c.garageBandBundle)
        mWorkspace.setAppBundlePath(kGarageBandBundleID, (mTemp.path() / "GarageBand.app").string());
    openPane();
    EXPECT_EQ(!offer()->isHidden(), c.lineShown);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, InstalledTest,
    testing::Values(InstalledCase{"GarageBandBundleInAnApplicationFolder", nullptr, nullptr, nullptr, nullptr,
                                  true, false},
                    InstalledCase{"GarageBandNowhere", nullptr, nullptr, "mpv %U", "mpv", false, true},
                    InstalledCase{"KnownByItsDesktopEntry", "Audacity", nullptr, "\"/usr/bin/audacity\" %F",
                                  nullptr, false, false},
                    InstalledCase{"KnownByAnExecutableOnPathOnly", "Ardour", nullptr, nullptr, "ardour8",
                                  false, false},
                    InstalledCase{"KnownButAnotherProgramStartsWithItsName", "Ardour", nullptr, "ardourtools",
                                  nullptr, false, true},
                    InstalledCase{"KnownByTheDesktopFileIdOfAWrappedProgram", "Ardour", nullptr,
                                  "/usr/bin/flatpak run --branch=stable org.ardour.Ardour", nullptr, false,
                                  false, "org.ardour.Ardour.desktop"},
                    InstalledCase{"OtherOnPath", kOther, "looper", nullptr, "looper", false, false},
                    InstalledCase{"OtherNowhere", kOther, "looper", nullptr, nullptr, false, true},
                    // An "Other" naming nothing sends the keys to GarageBand, which is missing here.
                    InstalledCase{"OtherNamingNothing", kOther, nullptr, nullptr, nullptr, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaneTest, TheNotificationCheckBoxIsOnByDefaultAndStoresItsStateForTheListener)
{
    openPane();
    auto* box = widget<QCheckBox>("mNotifyDroppedPressesCheckbox");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(mMemoryPreferences.onDisk(ListenerPaneContract::kNotifyDroppedPressesKey, kListenerID));

    const auto before = posted(kPrefsChanged).size();
    box->click();
    EXPECT_EQ(mMemoryPreferences.onDisk(ListenerPaneContract::kNotifyDroppedPressesKey, kListenerID),
              PlistValue(false));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);

    // Opened again, the pane shows what is stored.
    mPane.reset();
    openPane();
    EXPECT_FALSE(widget<QCheckBox>("mNotifyDroppedPressesCheckbox")->isChecked());
}

} // namespace
