// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The list of applications that receive the keys, and the keys of the one selected, as a user works
// them.
#include "PaneFixture.h"

#include "ApplicationList.h"
#include "TargetApplications.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

using namespace Platform;
using namespace TargetApplications;
using ApplicationList::kApplicationsKey;

namespace {

constexpr const char* kPrefsChanged = "Cuebolt prefs changed";

// The stored list: known applications by name, "Other" as { executable, keys }.
struct Entry {
    std::string application;
    std::string executable = {};
    PlistArray keys = {};
};
PlistValue storedList(const std::vector<Entry>& entries)
{
    PlistArray list;
    for (const Entry& entry : entries) {
        PlistDictionary stored{{"application", entry.application}};
        if (entry.application == kOther) {
            stored["executable"] = entry.executable;
            stored["keys"] = entry.keys;
        }
        list.emplace_back(std::move(stored));
    }
    return list;
}

class ApplicationListTest : public PaneTest {
protected:
    QListWidget* list() const { return widget<QListWidget>("mApplicationList"); }
    QComboBox* otherApplication() const { return widget<QComboBox>("mOtherApplication"); }
    QLineEdit* key(int function) const
    {
        return widget<QLineEdit>(QStringLiteral("mTargetKey%1").arg(function).toUtf8().constData());
    }
    std::vector<QString> keyTexts() const
    {
        std::vector<QString> texts;
        for (int i = 0; i < 6; ++i)
            texts.push_back(key(i)->text());
        return texts;
    }
    std::vector<QString> listed() const
    {
        std::vector<QString> names;
        for (int i = 0; i < list()->count(); ++i)
            names.push_back(list()->item(i)->text());
        return names;
    }
    std::vector<QString> addable() const
    {
        auto* menu = widget<QMenu>("mAddApplicationMenu");
        emit menu->aboutToShow();
        std::vector<QString> titles;
        for (const QAction* action : menu->actions())
            titles.push_back(action->text());
        return titles;
    }
    void add(const QString& title)
    {
        auto* menu = widget<QMenu>("mAddApplicationMenu");
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == title)
                return action->trigger();
        ADD_FAILURE() << title.toStdString() << " cannot be added";
    }
    void select(const QString& name)
    {
        list()->setCurrentItem(list()->findItems(name, Qt::MatchExactly).value(0));
    }
    std::optional<PlistValue> stored(const char* name) const
    {
        return mMemoryPreferences.onDisk(name, kListenerID);
    }
    void typeKey(int function, const QString& text)
    {
        key(function)->setFocus();
        key(function)->selectAll();
        QTest::keyClicks(key(function), text);
        QTest::keyClick(key(function), Qt::Key_Return);
    }
    void typeApplication(const QString& name)
    {
        QLineEdit* field = otherApplication()->lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(ApplicationListTest, GarageBandAloneByDefaultAndNothingWrittenOnOpening)
{
    openPane();
    EXPECT_EQ(listed(), std::vector<QString>{"GarageBand"});
    EXPECT_FALSE(button("mRemoveApplication")->isEnabled());
    EXPECT_FALSE(otherApplication()->isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(key(i)->isEnabled()) << i;
    for (const char* name : {kApplicationsKey, kTargetKey, kOtherApplicationKey, kOtherKeysKey})
        EXPECT_FALSE(stored(name)) << name;
}

// What earlier versions stored, one application, shows as a list of one and is not rewritten.
TEST_F(ApplicationListTest, TheSingleApplicationOfEarlierVersionsShowsAsTheOnlyEntry)
{
    struct Case {
        const char* name;
        PlistDictionary stored;
        QString listed;
        std::vector<QString> keys;
        bool editable;
    };
    const std::vector<Case> cases{
        {"known",
         {{kTargetKey, "Ardour"}},
         "Ardour",
         {"Home", "shift+Left", "space", "shift+Right", "l", "shift+r"},
         false},
        {"other",
         {{kTargetKey, kOther},
          {kOtherApplicationKey, "looper"},
          {kOtherKeysKey, PlistArray{"Home", "", "space"}}},
         "looper",
         {"Home", "", "space", "", "", ""},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, value] : c.stored)
            mMemoryPreferences.storeOnDisk(name, value, kListenerID);
        openPane();
        EXPECT_EQ(listed(), std::vector<QString>{c.listed});
        EXPECT_EQ(keyTexts(), c.keys);
        EXPECT_EQ(!key(0)->isReadOnly(), c.editable);
        EXPECT_EQ(!otherApplication()->isHidden(), c.editable);
        EXPECT_FALSE(stored(kApplicationsKey));
        mPane.reset();
    }
}

TEST_F(ApplicationListTest, AddRemoveAndReorderAreStoredInOrderWithTheFirstAsTheSingleApplication)
{
    openPane();
    const auto before = posted(kPrefsChanged).size();
    add("Ardour");
    add("mpv");
    EXPECT_EQ(listed(), (std::vector<QString>{"GarageBand", "Ardour", "mpv"}));
    EXPECT_EQ(stored(kApplicationsKey), storedList({{"GarageBand"}, {"Ardour"}, {"mpv"}}));
    EXPECT_EQ(stored(kTargetKey), PlistValue("GarageBand"));

    select("mpv");
    button("mMoveApplicationUp")->click();
    button("mMoveApplicationUp")->click();
    EXPECT_FALSE(button("mMoveApplicationUp")->isEnabled()) << "at the top";
    EXPECT_EQ(stored(kApplicationsKey), storedList({{"mpv"}, {"GarageBand"}, {"Ardour"}}));
    EXPECT_EQ(stored(kTargetKey), PlistValue("mpv"));
    EXPECT_EQ(keyTexts(), (std::vector<QString>{"Home", "Left", "space", "Right", "L", ""}));

    button("mMoveApplicationDown")->click();
    EXPECT_EQ(stored(kApplicationsKey), storedList({{"GarageBand"}, {"mpv"}, {"Ardour"}}));
    select("GarageBand");
    button("mRemoveApplication")->click();
    select("mpv");
    button("mRemoveApplication")->click();
    EXPECT_EQ(listed(), std::vector<QString>{"Ardour"});
    EXPECT_EQ(stored(kApplicationsKey), storedList({{"Ardour"}}));
    EXPECT_EQ(stored(kTargetKey), PlistValue("Ardour"));
    EXPECT_FALSE(button("mRemoveApplication")->isEnabled()) << "the last one";
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 7);

    mPane.reset(); // opened again, the pane shows what is stored
    openPane();
    EXPECT_EQ(listed(), std::vector<QString>{"Ardour"});
}

TEST_F(ApplicationListTest, AnApplicationCannotBeListedTwice)
{
    mWorkspace.launch("looper", std::nullopt);
    openPane();
    add("VLC");
    std::vector<QString> menu = addable();
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "GarageBand"), 0);
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "VLC"), 0);
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "mpv"), 1);
    EXPECT_EQ(menu.back(), "Other…");

    add("Other…");
    menu = addable();
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "Other…"), 0) << "while one is not named yet";
    typeApplication("VLC"); // a listed name: shown in red, not stored
    EXPECT_EQ(stored(kApplicationsKey), storedList({{"GarageBand"}, {"VLC"}}));
    EXPECT_EQ(otherApplication()->styleSheet(), "color: red");
    typeApplication("looper");
    EXPECT_EQ(stored(kApplicationsKey),
              storedList({{"GarageBand"}, {"VLC"}, {kOther, "looper", {"", "", "", "", "", ""}}}));
    EXPECT_EQ(otherApplication()->styleSheet(), "");

    add("Other…");
    typeApplication("looper");
    EXPECT_EQ(stored(kApplicationsKey),
              storedList({{"GarageBand"}, {"VLC"}, {kOther, "looper", {"", "", "", "", "", ""}}}));
    EXPECT_EQ(listed(), (std::vector<QString>{"GarageBand", "VLC", "looper", "Other…"}));
}

TEST_F(ApplicationListTest, AKnownApplicationShowsItsKeysReadOnlyUnmappedWhereItHasNoneWithItsCaveat)
{
    openPane();
    QLabel* caveat = widget<QLabel>("mTargetCaveat");
    add("VLC");
    EXPECT_EQ(keyTexts(), (std::vector<QString>{"", "shift+Left", "space", "shift+Right", "l", "shift+r"}));
    EXPECT_EQ(key(0)->placeholderText(), "unmapped");
    EXPECT_TRUE(key(1)->isReadOnly());
    EXPECT_FALSE(caveat->isVisible());
    // mpv binds Home only since 0.40; older versions ignore go-to-start.
    add("mpv");
    EXPECT_EQ(key(0)->text(), "Home");
    EXPECT_TRUE(caveat->isVisible());
    EXPECT_TRUE(caveat->text().contains("before 0.40")) << caveat->text().toStdString();
}

TEST_F(ApplicationListTest, OtherTakesARunningApplicationAndTheKeysTyped)
{
    mWorkspace.launch("ardour-8.12.0", std::nullopt);
    mWorkspace.launch("looper", std::nullopt);
    openPane();
    add("Other…");
    ASSERT_TRUE(otherApplication()->isVisible());
    EXPECT_GE(otherApplication()->findText("ardour-8.12.0"), 0);
    otherApplication()->setCurrentIndex(otherApplication()->findText("looper"));
    QTest::keyClick(otherApplication()->lineEdit(), Qt::Key_Return);
    const auto withKeys = [](PlistArray keys) {
        return storedList({{"GarageBand"}, {kOther, "looper", std::move(keys)}});
    };
    EXPECT_EQ(stored(kApplicationsKey), withKeys({"", "", "", "", "", ""}));
    EXPECT_EQ(listed(), (std::vector<QString>{"GarageBand", "looper"}));

    typeKey(4, "ctrl+l");
    EXPECT_EQ(stored(kApplicationsKey), withKeys({"", "", "", "", "ctrl+l", ""}));
    typeKey(2, "hyper+p"); // no such modifier: shown, not stored
    EXPECT_EQ(stored(kApplicationsKey), withKeys({"", "", "", "", "ctrl+l", ""}));
    EXPECT_EQ(key(2)->text(), "hyper+p");
    EXPECT_EQ(key(2)->styleSheet(), "color: red");
    typeKey(2, "p");
    EXPECT_EQ(stored(kApplicationsKey), withKeys({"", "", "p", "", "ctrl+l", ""}));

    // First in the list, it is what an older listener drives.
    button("mMoveApplicationUp")->click();
    EXPECT_EQ(stored(kTargetKey), PlistValue(kOther));
    EXPECT_EQ(stored(kOtherApplicationKey), PlistValue("looper"));
    EXPECT_EQ(stored(kOtherKeysKey), PlistValue(PlistArray{"", "", "p", "", "ctrl+l", ""}));
}

// Each store makes the listener reload its settings: a name is stored once, when it is complete.
TEST_F(ApplicationListTest, ATypedApplicationNameIsStoredOnceWhenTheEditIsFinished)
{
    openPane();
    add("Other…");
    const auto before = posted(kPrefsChanged).size();
    QLineEdit* field = otherApplication()->lineEdit();
    field->setFocus();
    QTest::keyClicks(field, "looper");
    EXPECT_FALSE(stored(kApplicationsKey));
    EXPECT_EQ(posted(kPrefsChanged).size(), before);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(stored(kApplicationsKey),
              storedList({{"GarageBand"}, {kOther, "looper", {"", "", "", "", "", ""}}}));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
    key(0)->setFocus(); // leaving the field unchanged stores nothing more
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
}

} // namespace
