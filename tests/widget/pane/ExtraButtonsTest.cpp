// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The buttons beyond the six: their rows, their keys per listed application, a message assigned
// twice, and Learn into one of them.
#include "PaneFixture.h"

#include "ApplicationList.h"
#include "AssignmentWarning.h"
#include "CBDataAdditions.h"
#include "DefaultMappings.h"
#include "LearnProtocol.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>

using namespace Platform;
using namespace ApplicationList;

namespace {

constexpr const char* kPrefsChanged = "Cuebolt prefs changed";
constexpr int kName = 0, kMessage = 1, kFirstKey = 2;
const PlistData kUndo = {0xF0, 0x7D, 0x10, 0xF7};

PlistDictionary entry(const std::string& application)
{
    return {{kApplicationKey, application}};
}

PlistValue storedButtons(std::vector<std::tuple<std::string, PlistData, PlistDictionary>> buttons)
{
    PlistArray entries;
    for (auto& [name, sysex, keys] : buttons)
        entries.emplace_back(PlistDictionary{{kNameKey, name}, {kSysexKey, sysex}, {kKeysKey, keys}});
    return entries;
}

class ExtraButtonsTest : public PaneTest {
protected:
    ExtraButtonsTest()
    {
        mMemoryPreferences.storeOnDisk(kApplicationsKey, PlistArray{entry("Ardour"), entry("VLC")},
                                       kListenerID);
    }
    QTableView* extra() const { return widget<QTableView>("mExtraButtonsTable"); }
    std::vector<QString> headers() const
    {
        std::vector<QString> titles;
        for (int c = 0; c < extra()->model()->columnCount(); ++c)
            titles.push_back(extra()->model()->headerData(c, Qt::Horizontal).toString());
        return titles;
    }
    std::optional<PlistValue> stored() const
    {
        return mMemoryPreferences.onDisk(kExtraButtonsKey, kListenerID);
    }
    std::optional<PlistValue> storedSix() const
    {
        return mMemoryPreferences.onDisk(ListenerPaneContract::kMappingsKey, kListenerID);
    }
    void addRow(const QString& name)
    {
        button("mAddExtraButton")->click(); // the new row's name is being edited
        typeInCell(extra(), extra()->model()->rowCount() - 1, kName, name);
    }
    void addApplication(const QString& title)
    {
        auto* menu = widget<QMenu>("mAddApplicationMenu");
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == title)
                return action->trigger();
        ADD_FAILURE() << title.toStdString();
    }
    QString warning() const
    {
        const auto* line = widget<AssignmentWarning>("mAssignmentWarning");
        return line->isHidden() ? QString() : line->text();
    }
    bool marked(QTableView* table, int row, int column) const
    {
        return table->model()->index(row, column).data(Qt::BackgroundRole).isValid();
    }
    void learn(QTableView* table, int row, const PlistData& heard)
    {
        table->selectRow(row);
        button("mLearnButton")->click();
        mCenter.postNotificationName(LearnProtocol::kReply, kPaneID,
                                     PlistDictionary{{LearnProtocol::kSysexKey, heard}}, true);
    }
};

TEST_F(ExtraButtonsTest, ARowNamedWithAMessageAndAKeyIsStoredAndRemovingItIsToo)
{
    openPane();
    EXPECT_EQ(headers(), (std::vector<QString>{"Name", "Message", "Ardour", "VLC"}));
    EXPECT_EQ(extra()->model()->rowCount(), 0);
    addRow("Undo");
    EXPECT_FALSE(stored()) << "a row without a message matches nothing yet";
    const auto before = posted(kPrefsChanged).size();
    typeInCell(extra(), 0, kMessage, "f0 7d 10 f7");
    typeInCell(extra(), 0, kFirstKey, "ctrl+z");
    EXPECT_EQ(stored(), storedButtons({{"Undo", kUndo, {{"Ardour", "ctrl+z"}}}}));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 2);

    typeInCell(extra(), 0, kFirstKey + 1, "hyper+z"); // no key: shown in red, not stored
    EXPECT_EQ(extra()->model()->index(0, kFirstKey + 1).data().toString(), "hyper+z");
    EXPECT_EQ(extra()->model()->index(0, kFirstKey + 1).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(stored(), storedButtons({{"Undo", kUndo, {{"Ardour", "ctrl+z"}}}}));
    typeInCell(extra(), 0, kFirstKey, ""); // empty: Ardour gets nothing
    EXPECT_EQ(stored(), storedButtons({{"Undo", kUndo, {}}}));

    addRow("Save");
    typeInCell(extra(), 1, kMessage, "F0 7D 11 F7");
    extra()->selectRow(0);
    button("mRemoveExtraButton")->click();
    EXPECT_EQ(stored(), storedButtons({{"Save", {0xF0, 0x7D, 0x11, 0xF7}, {}}}));

    mPane.reset(); // opened again, the pane shows what is stored
    openPane();
    ASSERT_EQ(extra()->model()->rowCount(), 1);
    EXPECT_EQ(extra()->model()->index(0, kName).data().toString(), "Save");
}

TEST_F(ExtraButtonsTest, TheKeyColumnsFollowTheListOfApplications)
{
    mMemoryPreferences.storeOnDisk(
        kExtraButtonsKey, storedButtons({{"Undo", kUndo, {{"Ardour", "ctrl+z"}, {"VLC", "ctrl+z"}}}}),
        kListenerID);
    openPane();
    addApplication("mpv");
    EXPECT_EQ(headers(), (std::vector<QString>{"Name", "Message", "Ardour", "VLC", "mpv"}));
    typeInCell(extra(), 0, kFirstKey + 2, "u");

    auto* list = widget<QListWidget>("mApplicationList");
    list->setCurrentRow(0);
    button("mRemoveApplication")->click();
    EXPECT_EQ(headers(), (std::vector<QString>{"Name", "Message", "VLC", "mpv"}));
    EXPECT_EQ(stored(),
              storedButtons({{"Undo", kUndo, {{"Ardour", "ctrl+z"}, {"VLC", "ctrl+z"}, {"mpv", "u"}}}}))
        << "not stored until the next edit";
    typeInCell(extra(), 0, kName, "Undo last");
    EXPECT_EQ(stored(), storedButtons({{"Undo last", kUndo, {{"VLC", "ctrl+z"}, {"mpv", "u"}}}}));
}

TEST_F(ExtraButtonsTest, AnOtherApplicationNamedAnewTakesItsKeysAlong)
{
    mMemoryPreferences.storeOnDisk(
        kApplicationsKey,
        PlistArray{entry("Ardour"), PlistDictionary{{kApplicationKey, "Other"}, {kExecutableKey, "looper"}}},
        kListenerID);
    mMemoryPreferences.storeOnDisk(kExtraButtonsKey,
                                   storedButtons({{"Undo", kUndo, {{"Ardour", "ctrl+z"}, {"looper", "u"}}}}),
                                   kListenerID);
    openPane();
    widget<QListWidget>("mApplicationList")->setCurrentRow(1);
    QLineEdit* name = widget<QComboBox>("mOtherApplication")->lineEdit();
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "looper2");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(headers(), (std::vector<QString>{"Name", "Message", "Ardour", "looper2"}));
    EXPECT_EQ(stored(), storedButtons({{"Undo", kUndo, {{"Ardour", "ctrl+z"}, {"looper2", "u"}}}}));
}

// Compared as the listener compares them: a missing end byte counts as present.
TEST_F(ExtraButtonsTest, AMessageAssignedTwiceIsRefusedMarkedAndNotStored)
{
    struct Case {
        const char* name;
        bool learned;
        bool intoSix; // else into the second extra row
        int row;
        PlistData message;
        const char* warning;
    };
    const std::vector<Case> cases{
        {"typed: extra holds a message of the six",
         false,
         false,
         1,
         {0xF0, 0x7D, 0x03},
         "F0 7D 03 is already assigned to Play/Stop; nothing was stored"},
        {"typed: the six hold an extra one's message",
         false,
         true,
         4,
         {0xF0, 0x7D, 0x10, 0xF7},
         "F0 7D 10 F7 is already assigned to Undo; nothing was stored"},
        {"typed: two extra rows",
         false,
         false,
         1,
         {0xF0, 0x7D, 0x10},
         "F0 7D 10 is already assigned to Undo; nothing was stored"},
        {"typed: two of the six",
         false,
         true,
         0,
         {0xF0, 0x7D, 0x03, 0xF7},
         "F0 7D 03 F7 is already assigned to Play/Stop; nothing was stored"},
        {"learned: extra holds a message of the six",
         true,
         false,
         1,
         {0xF0, 0x7D, 0x06, 0xF7},
         "F0 7D 06 F7 is already assigned to Record; nothing was stored"},
        {"learned: the six hold an extra one's message",
         true,
         true,
         0,
         {0xF0, 0x7D, 0x10, 0xF7},
         "F0 7D 10 F7 is already assigned to Undo; nothing was stored"},
        {"learned: two extra rows",
         true,
         false,
         1,
         {0xF0, 0x7D, 0x10, 0xF7},
         "F0 7D 10 F7 is already assigned to Undo; nothing was stored"},
    };
    mFakeProcesses.add("CueboltListener");
    const PlistData kSave = {0xF0, 0x7D, 0x11, 0xF7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mMemoryPreferences.storeOnDisk(ListenerPaneContract::kMappingsKey, DefaultMappings::records(),
                                       kListenerID);
        const auto buttons = storedButtons({{"Undo", kUndo, {}}, {"Save", kSave, {}}});
        mMemoryPreferences.storeOnDisk(kExtraButtonsKey, buttons, kListenerID);
        openPane();
        QTableView* table = c.intoSix ? this->table() : extra();
        const int column = c.intoSix ? 1 : kMessage;
        if (c.learned)
            learn(table, c.row, c.message);
        else
            typeInCell(table, c.row, column,
                       QString::fromStdString(CBDataAdditions::sysexStringValue(c.message)));
        EXPECT_EQ(warning(), c.warning);
        EXPECT_TRUE(marked(table, c.row, column));
        EXPECT_EQ(stored(), buttons);
        EXPECT_EQ(storedSix(), PlistValue(DefaultMappings::records()));

        // A message nobody holds is stored, and the mark and the line go.
        typeInCell(table, c.row, column, "F0 7D 20 F7");
        EXPECT_EQ(warning(), "");
        EXPECT_FALSE(marked(table, c.row, column));
        if (c.intoSix)
            EXPECT_NE(storedSix(), PlistValue(DefaultMappings::records()));
        else
            EXPECT_NE(stored(), buttons);
        mPane.reset();
    }
}

TEST_F(ExtraButtonsTest, RestoringADefaultAnExtraButtonHoldsRestoresNothing)
{
    PlistArray six = DefaultMappings::records();
    (*six[2].getIf<PlistDictionary>())["sysex"] = PlistData{0xF0, 0x33, 0xF7};
    mMemoryPreferences.storeOnDisk(ListenerPaneContract::kMappingsKey, six, kListenerID);
    mMemoryPreferences.storeOnDisk(kExtraButtonsKey, storedButtons({{"Undo", {0xF0, 0x7D, 0x03, 0xF7}, {}}}),
                                   kListenerID);
    openPane();
    button("restoreDefaultsButton")->click();
    EXPECT_EQ(warning(), "F0 7D 03 F7 is already assigned to Undo; nothing was stored");
    EXPECT_EQ(storedSix(), PlistValue(six));

    typeInCell(extra(), 0, kMessage, "F0 7D 10 F7");
    button("restoreDefaultsButton")->click();
    EXPECT_EQ(warning(), "");
    EXPECT_EQ(storedSix(), PlistValue(DefaultMappings::records()));
}

TEST_F(ExtraButtonsTest, LearnFillsTheSelectedExtraRowAndOneRowIsSelectedInBothTables)
{
    mMemoryPreferences.storeOnDisk(kExtraButtonsKey, storedButtons({{"Undo", {0xF0, 0x01, 0xF7}, {}}}),
                                   kListenerID);
    mFakeProcesses.add("CueboltListener");
    openPane();
    table()->selectRow(2);
    extra()->selectRow(0);
    EXPECT_FALSE(table()->selectionModel()->hasSelection());
    EXPECT_TRUE(button("mLearnButton")->isEnabled());
    table()->selectRow(2);
    EXPECT_FALSE(extra()->selectionModel()->hasSelection());

    const auto before = posted(kPrefsChanged).size();
    learn(extra(), 0, kUndo);
    EXPECT_EQ(stored(), storedButtons({{"Undo", kUndo, {}}}));
    EXPECT_EQ(storedSix(), PlistValue(DefaultMappings::records()));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
    EXPECT_EQ(widget<QLabel>("mLearnStatus")->text(), "Extra button 1 learned F0 7D 10 F7");
}

} // namespace
