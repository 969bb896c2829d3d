// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The ALSA backend on the kernel's sequencer, with virtual cards plugged and unplugged; runs in
// the qemu guest of run-in-kernel.sh.
#include "CapturingLog.h"
#include "MIDITestSupport.h"
#include "Platform/Linux/AlsaMIDIServices.h"
#include "QtWaitUntil.h"
#include "SequencerRig.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

namespace {

using namespace MIDITest;
using KernelTest::SequencerClient;

const Bytes kPlay{0xF0, 0x7D, 0x03, 0xF7};

Bytes sysexOfSize(std::size_t size)
{
    Bytes bytes(size, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    for (std::size_t i = 1; i + 1 < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 0x80);
    return bytes;
}

class AlsaSequencerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(KernelTest::loadVirtualCards());
        ensureCoreApplication();
        mSenderPort = mSender.createSource("out");
        ASSERT_EQ(mServices.MIDIClientCreate("CBMIDI", &NotificationRecorder::notifyProc, &mNotifications,
                                             &mClient),
                  Platform::noErr);
        ASSERT_EQ(mServices.MIDIInputPortCreate(mClient, "Input port", &PacketRecorder::readProc, &mPackets,
                                                &mPort),
                  Platform::noErr);
        connectEverySource();
    }

    // What the listener does on each setup change.
    void connectEverySource()
    {
        const Platform::ItemCount count = mServices.MIDIGetNumberOfSources();
        for (Platform::ItemCount i = 0; i < count; ++i) {
            const Platform::MIDIEndpointRef source = mServices.MIDIGetSource(i);
            mServices.MIDIPortConnectSource(mPort, source, reinterpret_cast<void*>(source));
        }
    }

    bool waitForSetupChanges(int count)
    {
        return TestSupport::waitUntilWithEvents([&] { return mNotifications.setupChanges() >= count; }, 20s);
    }

    bool arrives(const Bytes& packet)
    {
        return TestSupport::waitUntilWithEvents([&] { return mPackets.contains(packet); }, 20s);
    }

    // Each test leaves both cards plugged in.
    struct CardPluggedBackIn {
        int card;
        ~CardPluggedBackIn()
        {
            if (!KernelTest::cardSourceAddress(card))
                KernelTest::bindCard(card);
        }
    };

    SequencerClient mSender{"cuebolt-test-sender"};
    int mSenderPort = -1;
    Doubles::CapturingLog mLog;
    PacketRecorder mPackets;
    NotificationRecorder mNotifications;
    Platform::AlsaMIDIServices mServices;
    Platform::MIDIClientRef mClient = 0;
    Platform::MIDIPortRef mPort = 0;
};

TEST_F(AlsaSequencerTest, SourcesPresentAtStartAndPluggedLaterAreConnectedAndDelivered)
{
    const CardPluggedBackIn guard{1};
    KernelTest::unbindCard(1);
    ASSERT_TRUE(waitForSetupChanges(1));
    connectEverySource();
    KernelTest::writeRawMIDI(0, kPlay);
    ASSERT_TRUE(arrives(kPlay));
    mPackets.clear();

    KernelTest::bindCard(1);
    ASSERT_TRUE(waitForSetupChanges(2));
    connectEverySource();
    const auto card1 = KernelTest::cardSourceAddress(1);
    ASSERT_TRUE(card1);
    EXPECT_TRUE(mSender.isSubscribedBy(*card1, "CBMIDI"));
    const Bytes fromCard1{0xF0, 0x7D, 0x01, 0xF7};
    KernelTest::writeRawMIDI(1, fromCard1);
    EXPECT_TRUE(arrives(fromCard1));
}

TEST_F(AlsaSequencerTest, ACardUnboundWhileSubscribedLeavesTheOtherSourcesWorking)
{
    const CardPluggedBackIn guard{1};
    const auto card1 = KernelTest::cardSourceAddress(1);
    ASSERT_TRUE(card1);
    ASSERT_TRUE(mSender.isSubscribedBy(*card1, "CBMIDI"));

    KernelTest::unbindCard(1);
    ASSERT_TRUE(waitForSetupChanges(1));
    connectEverySource();
    KernelTest::writeRawMIDI(0, kPlay);
    EXPECT_TRUE(arrives(kPlay));
    ASSERT_EQ(mSender.sendSysex(mSenderPort, kPlay), 0);
    EXPECT_TRUE(TestSupport::waitUntilWithEvents([&] { return mPackets.count() == 2; }, 20s));
}

TEST_F(AlsaSequencerTest, AClientThatOnlyOpensTheSequencerIsNoSetupChange)
{
    for (int i = 0; i < 50; ++i)
        KernelTest::openAndCloseSequencer();
    SequencerClient late("cuebolt-late-sender");
    const int latePort = late.createSource("out");
    ASSERT_TRUE(waitForSetupChanges(1));
    connectEverySource();
    ASSERT_EQ(late.sendSysex(latePort, kPlay), 0);
    ASSERT_TRUE(arrives(kPlay));
    EXPECT_EQ(mNotifications.setupChanges(), 1);
}

// The kernel keeps an event's bytes in cells of the receiver's input pool, one event's size each,
// and grants a client at most 2000 cells: with the pool at that maximum the largest single event
// any client can send us arrives whole (the default pool refused all above 5,600 bytes), though
// not 64 KiB. A device sends long messages in pieces, and every piece arrives.
TEST_F(AlsaSequencerTest, TheLargestSingleEventAndALongMessageInPiecesArriveWhole)
{
    // 16 KiB: all its pieces fit into the input pool at once, however slowly this thread reads.
    const Bytes message = sysexOfSize(16 * 1024);
    KernelTest::writeRawMIDI(0, message);
    Bytes joined;
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] {
            joined.clear();
            for (const Bytes& piece : mPackets.packets())
                joined.insert(joined.end(), piece.begin(), piece.end());
            return joined.size() >= message.size();
        },
        60s))
        << mPackets.count() << " pieces, " << joined.size() << " bytes";
    EXPECT_EQ(joined, message);
    EXPECT_GT(mPackets.count(), 1u);
    mPackets.clear();

    constexpr std::size_t largestEvent = 1999 * sizeof(snd_seq_event_t);
    const Bytes largest = sysexOfSize(largestEvent);
    ASSERT_EQ(mSender.sendSysex(mSenderPort, largest), 0);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return mPackets.count() >= 1; }, 20s));
    EXPECT_EQ(mPackets.packets().front(), largest);
    // Last: the kernel counts a refused event as an overflow and empties the queue at the next read.
    EXPECT_EQ(mSender.sendSysex(mSenderPort, sysexOfSize(largestEvent + 1)), -ENOMEM);
}

TEST_F(AlsaSequencerTest, AnOverflowNamesTheKernelQueueAndCountsTheLostEvents)
{
    mPackets.holdNextCall();
    ASSERT_EQ(mSender.sendSysex(mSenderPort, kPlay), 0);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return mPackets.count() == 1; }, 20s));
    // Far more than the input pool holds, while the read proc is busy.
    for (int i = 0; i < 5000; ++i)
        mSender.sendSysex(mSenderPort, kPlay);
    mPackets.release();
    const Bytes marker{0xF0, 0x7D, 0x7E, 0xF7};
    ASSERT_TRUE(TestSupport::waitUntilWithEvents(
        [&] {
            mSender.sendSysex(mSenderPort, marker);
            return mPackets.contains(marker);
        },
        20s));
    const std::vector<std::string> lines = mLog.lines();
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    std::printf("%s\n", lines[0].c_str());
    EXPECT_EQ(
        lines[0].rfind("the kernel's ALSA sequencer input queue for this client overflowed: it refused ", 0),
        0u);
    EXPECT_TRUE(lines[0].ends_with(" MIDI events and dropped those it still held"));
    EXPECT_EQ(lines[0].find("refused 0 "), std::string::npos) << "the kernel counts the events it refused";
    EXPECT_EQ(lines[0].find("unknown"), std::string::npos);
}

} // namespace
