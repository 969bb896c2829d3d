// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Learning a button: the first message heard after the pane's request goes back to the pane, as
// the bytes the matcher compares, and nothing is dispatched meanwhile.
#include "ListenerFixture.h"

#include "LearnProtocol.h"

using namespace Platform;
using Packets = std::vector<std::vector<std::uint8_t>>;

namespace {

const std::string kPaneID = "com.example.testpane";

struct LearnCase {
    const char* name;
    Packets heard;
    std::optional<PlistData> learned;
};

class LearnTest : public ListenerTest, public testing::WithParamInterface<LearnCase> {
protected:
    void requestLearning(std::int64_t seconds = 10)
    {
        mDistributed.postNotificationName(LearnProtocol::kRequest, kListenerID,
                                          PlistDictionary{{LearnProtocol::kSecondsKey, seconds}}, true);
    }
    void hear(const Packets& packets)
    {
        for (const auto& packet : packets)
            mMIDI.inject(*mMIDI.connectedSources().begin(), MIDIPacketList::withPackets({packet}));
    }
    std::vector<PlistData> replies() const
    {
        std::vector<PlistData> bytes;
        for (const auto& n : posted())
            if (n.name == LearnProtocol::kReply && n.object == kPaneID)
                bytes.push_back(*n.userInfo.at(LearnProtocol::kSysexKey).getIf<PlistData>());
        return bytes;
    }
};

TEST_P(LearnTest, TheFirstMessageGoesToThePaneAndNothingIsDispatched)
{
    auto controller = makeAwakeController();
    requestLearning();
    hear(GetParam().heard);
    EXPECT_TRUE(mKeys.events().empty());
    EXPECT_EQ(replies(),
              GetParam().learned ? std::vector<PlistData>{*GetParam().learned} : std::vector<PlistData>{});
    EXPECT_EQ(controller->learningFlag(), !GetParam().learned);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LearnTest,
    testing::Values(LearnCase{"ControlChange", {{0xB0, 0x29, 0x7F}}, PlistData{0xB0, 0x29, 0x7F, 0xF7}},
                    LearnCase{"MachineControlPlay",
                              {{0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}},
                              PlistData{0xF0, 0x7F, 0x7F, 0x06, 0x02, 0xF7}},
                    LearnCase{"ClockAndActiveSensingAreSkipped",
                              {{0xF8}, {0xFE}, {0xF8}, {0x90, 0x3C, 0x64}, {0xB0, 0x29, 0x7F}},
                              PlistData{0x90, 0x3C, 0x64, 0xF7}},
                    LearnCase{"AnAssignedMessageIsLearnedNotDispatched",
                              {{0xF0, 0x7D, 0x03, 0xF7}},
                              PlistData{0xF0, 0x7D, 0x03, 0xF7}},
                    LearnCase{"OnlyRealTimeBytesLearnNothing", {{0xF8}, {0xFF}}, std::nullopt},
                    LearnCase{"ProgramChange", {{0xC3, 0x05}}, PlistData{0xC3, 0x05, 0xF7}},
                    LearnCase{"SongSelect", {{0xF3, 0x02}}, PlistData{0xF3, 0x02, 0xF7}},
                    // What a running transport, a released button or a moved wheel sends.
                    LearnCase{"WhatNoButtonPressSendsIsSkipped",
                              {{0xF1, 0x21},
                               {0xF2, 0x10, 0x00},
                               {0x80, 0x3C, 0x40},
                               {0x90, 0x3C, 0x00},
                               {0xA0, 0x3C, 0x20},
                               {0xD0, 0x20},
                               {0xE0, 0x00, 0x40},
                               {0xF6},
                               {0xF7},
                               {0x91, 0x3C, 0x64}},
                              PlistData{0x91, 0x3C, 0x64, 0xF7}},
                    LearnCase{"ARunningStatusFragmentLearnsNothing", {{0x29, 0x7F}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LearnTest, DispatchResumesOnceAMessageWasLearned)
{
    auto controller = makeAwakeController();
    requestLearning();
    hear({{0xB0, 0x29, 0x7F}, {0xF0, 0x7D, 0x03, 0xF7}});
    EXPECT_EQ(replies().size(), 1u);
    EXPECT_EQ(mKeys.events().size(), 2u); // the press and release of play
}

TEST_F(LearnTest, AnEndedWaitLearnsNothingAndDispatchGoesOn)
{
    auto controller = makeAwakeController();
    requestLearning(0);
    hear({{0xF0, 0x7D, 0x03, 0xF7}});
    EXPECT_TRUE(replies().empty());
    EXPECT_EQ(mKeys.events().size(), 2u);
    EXPECT_FALSE(controller->learningFlag());
}

TEST_F(LearnTest, ACancelledWaitLearnsNothingAndDispatchGoesOn)
{
    auto controller = makeAwakeController();
    requestLearning();
    mDistributed.postNotificationName(LearnProtocol::kCancel, kListenerID, std::nullopt, true);
    hear({{0xF0, 0x7D, 0x03, 0xF7}});
    EXPECT_TRUE(replies().empty());
    EXPECT_EQ(mKeys.events().size(), 2u);
    EXPECT_FALSE(controller->learningFlag());
}

TEST_F(LearnTest, LearningWorksWhileTheTargetDoesNotRun)
{
    auto controller = makeAwakeController();
    mWorkspace.terminate("GarageBand");
    requestLearning();
    hear({{0xB0, 0x29, 0x7F}});
    EXPECT_EQ(replies(), (std::vector<PlistData>{PlistData{0xB0, 0x29, 0x7F, 0xF7}}));
}

} // namespace
