// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Learn on the mappings page: when it can be pressed, what it asks the listener, and what the
// answer, or no answer, does to the row.
#include "PaneFixture.h"

#include "LearnProtocol.h"
#include "QtWaitUntil.h"

#include <QItemSelectionModel>
#include <QLabel>

using namespace Platform;

namespace {

constexpr const char* kPrefsChanged = "Cuebolt prefs changed";
const PlistData kControlChange = {0xB0, 0x29, 0x7F, 0xF7};

class LearnButtonTest : public PaneTest {
protected:
    void selectRow(int row) { table()->selectRow(row); }
    QString learnStatus() const { return widget<QLabel>("mLearnStatus")->text(); }
    bool learnEnabled() const { return button("mLearnButton")->isEnabled(); }
    void reply(const PlistData& bytes)
    {
        mCenter.postNotificationName(LearnProtocol::kReply, kPaneID,
                                     PlistDictionary{{LearnProtocol::kSysexKey, bytes}}, true);
    }
    std::optional<PlistValue> storedSysex(int row) const
    {
        const auto stored = mMemoryPreferences.onDisk("default mappings", kListenerID);
        const auto* records = stored ? stored->getIf<PlistArray>() : nullptr;
        if (!records || std::size_t(row) >= records->size())
            return std::nullopt;
        return (*records)[std::size_t(row)].getIf<PlistDictionary>()->at("sysex");
    }
};

TEST_F(LearnButtonTest, EnabledOnlyWithARowSelectedWhileTheListenerRuns)
{
    struct Case {
        bool running;
        bool selected;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", selected " << c.selected);
        mFakeProcesses.remove("CueboltListener");
        if (c.running)
            mFakeProcesses.add("CueboltListener");
        openPane();
        if (c.selected)
            selectRow(2);
        EXPECT_EQ(learnEnabled(), c.running && c.selected);
        mPane.reset();
    }
}

TEST_F(LearnButtonTest, TheReplyIsStoredInTheRowAsATypedEdit)
{
    mFakeProcesses.add("CueboltListener");
    openPane();
    selectRow(2);
    button("mLearnButton")->click();
    const auto requests = posted(LearnProtocol::kRequest);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].object, kListenerID);
    EXPECT_EQ(learnStatus().toStdString(), CBPreferencePane::kLearnWaiting);
    EXPECT_FALSE(learnEnabled()) << "a second press while waiting";

    const auto before = posted(kPrefsChanged).size();
    reply(kControlChange);
    EXPECT_EQ(storedSysex(2), PlistValue(kControlChange));
    EXPECT_EQ(posted(kPrefsChanged).size(), before + 1);
    EXPECT_EQ(messageText(2).trimmed(), "B0 29 7F F7");
    EXPECT_EQ(learnStatus(), "Row 3 learned B0 29 7F F7");
    EXPECT_TRUE(learnEnabled());
}

TEST_F(LearnButtonTest, NoReplyWithinTheWaitStoresNothingAndSaysSo)
{
    mFakeProcesses.add("CueboltListener");
    openPane();
    selectRow(0);
    const auto before = storedSysex(0);
    button("mLearnButton")->click();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] { return learnStatus() == CBPreferencePane::kLearnNothingHeard; }));
    const auto cancels = posted(LearnProtocol::kCancel);
    ASSERT_EQ(cancels.size(), 1u); // the listener matches messages again at once
    EXPECT_EQ(cancels[0].object, kListenerID);
    reply(kControlChange); // too late: the pane no longer asks
    EXPECT_EQ(storedSysex(0), before);
    EXPECT_TRUE(learnEnabled());
}

TEST_F(LearnButtonTest, ClosingThePaneWhileItWaitsCancelsTheWait)
{
    mFakeProcesses.add("CueboltListener");
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "waiting" : "not waiting");
        openPane();
        selectRow(0);
        if (waiting)
            button("mLearnButton")->click();
        const auto before = posted(LearnProtocol::kCancel).size();
        mPane.reset();
        EXPECT_EQ(posted(LearnProtocol::kCancel).size(), before + (waiting ? 1 : 0));
    }
}

TEST_F(LearnButtonTest, AReplyNobodyAskedForChangesNothing)
{
    mFakeProcesses.add("CueboltListener");
    openPane();
    const auto before = storedSysex(1);
    reply(kControlChange);
    EXPECT_EQ(storedSysex(1), before);
    EXPECT_TRUE(learnStatus().isEmpty());
}

} // namespace
