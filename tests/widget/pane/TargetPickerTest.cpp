// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The target application control of the mappings page, as a user works it.
#include "PaneFixture.h"

#include "TargetApplications.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Platform;
using namespace TargetApplications;

namespace {

constexpr const char* kPrefsChanged = "Cuebolt prefs changed";

class TargetPickerTest : public PaneTest {
protected:
    QComboBox* targetPopup() const { return widget<QComboBox>("mTargetPopup"); }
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
    std::optional<PlistValue> stored(const char* name) const
    {
        return mMemoryPreferences.onDisk(name, kListenerID);
    }
    void choose(const QString& title)
    {
        const int index = targetPopup()->findText(title);
        ASSERT_GE(index, 0) << title.toStdString();
        targetPopup()->setCurrentIndex(index);
    }
    void typeKey(int function, const QString& text)
    {
        key(function)->setFocus();
        key(function)->selectAll();
        QTest::keyClicks(key(function), text);
        QTest::keyClick(key(function), Qt::Key_Return);
    }
};

TEST_F(TargetPickerTest, GarageBandByDefaultAndNothingWrittenOnOpening)
{
    openPane();
    EXPECT_EQ(targetPopup()->currentText(), "GarageBand");
    EXPECT_FALSE(otherApplication()->isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(key(i)->isEnabled()) << i;
    EXPECT_FALSE(stored(kTargetKey));
    EXPECT_FALSE(stored(kOtherApplicationKey));
    EXPECT_FALSE(stored(kOtherKeysKey));
}

TEST_F(TargetPickerTest, AKnownApplicationIsStoredAndShowsItsKeysUnmappedWhereItHasNone)
{
    openPane();
    const auto before = posted(kPrefsChanged).size();
    choose("VLC");
    EXPECT_EQ(stored(kTargetKey), PlistValue("VLC"));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
    EXPECT_EQ(keyTexts(), (std::vector<QString>{"", "shift+Left", "space", "shift+Right", "l", "shift+r"}));
    EXPECT_EQ(key(0)->placeholderText(), "unmapped");
    EXPECT_TRUE(key(1)->isReadOnly());
}

// mpv binds Home only since 0.40; older versions ignore go-to-start.
TEST_F(TargetPickerTest, AKnownApplicationsCaveatIsShownWithItsKeys)
{
    openPane();
    QLabel* caveat = widget<QLabel>("mTargetCaveat");
    ASSERT_NE(caveat, nullptr);
    choose("mpv");
    EXPECT_EQ(key(0)->text(), "Home");
    EXPECT_TRUE(caveat->isVisible());
    EXPECT_TRUE(caveat->text().contains("before 0.40")) << caveat->text().toStdString();
    choose("Ardour");
    EXPECT_FALSE(caveat->isVisible());
}

TEST_F(TargetPickerTest, OtherTakesARunningApplicationAndTheKeysTyped)
{
    mWorkspace.launch("ardour-8.12.0", std::nullopt);
    mWorkspace.launch("looper", std::nullopt);
    openPane();
    choose("Other…");
    ASSERT_TRUE(otherApplication()->isVisible());
    EXPECT_GE(otherApplication()->findText("ardour-8.12.0"), 0);
    otherApplication()->setCurrentIndex(otherApplication()->findText("looper"));
    QTest::keyClick(otherApplication()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(stored(kTargetKey), PlistValue(kOther));
    EXPECT_EQ(stored(kOtherApplicationKey), PlistValue("looper"));

    typeKey(4, "ctrl+l");
    EXPECT_EQ(stored(kOtherKeysKey), PlistValue(PlistArray{"", "", "", "", "ctrl+l", ""}));
    typeKey(2, "hyper+p"); // no such modifier: shown, not stored
    EXPECT_EQ(stored(kOtherKeysKey), PlistValue(PlistArray{"", "", "", "", "ctrl+l", ""}));
    EXPECT_EQ(key(2)->text(), "hyper+p");
    typeKey(2, "p");
    EXPECT_EQ(stored(kOtherKeysKey), PlistValue(PlistArray{"", "", "p", "", "ctrl+l", ""}));
}

// Each store makes the listener reload its settings: a name is stored once, when it is complete.
TEST_F(TargetPickerTest, ATypedApplicationNameIsStoredOnceWhenTheEditIsFinished)
{
    openPane();
    choose("Other…");
    const auto before = posted(kPrefsChanged).size();
    QLineEdit* field = otherApplication()->lineEdit();
    field->setFocus();
    QTest::keyClicks(field, "looper");
    EXPECT_FALSE(stored(kOtherApplicationKey));
    EXPECT_EQ(posted(kPrefsChanged).size(), before);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(stored(kOtherApplicationKey), PlistValue("looper"));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
    key(0)->setFocus(); // leaving the field unchanged stores nothing more
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
}

TEST_F(TargetPickerTest, TheStoredChoiceIsShownOnOpening)
{
    mMemoryPreferences.storeOnDisk(kTargetKey, std::string(kOther), kListenerID);
    mMemoryPreferences.storeOnDisk(kOtherApplicationKey, std::string("looper"), kListenerID);
    mMemoryPreferences.storeOnDisk(kOtherKeysKey, PlistArray{"Home", "", "space"}, kListenerID);
    openPane();
    EXPECT_EQ(targetPopup()->currentText(), "Other…");
    EXPECT_EQ(otherApplication()->currentText(), "looper");
    EXPECT_EQ(keyTexts(), (std::vector<QString>{"Home", "", "space", "", "", ""}));
    EXPECT_FALSE(key(0)->isReadOnly());
    EXPECT_EQ(stored(kOtherKeysKey), PlistValue(PlistArray{"Home", "", "space"})); // not rewritten
}

} // namespace
