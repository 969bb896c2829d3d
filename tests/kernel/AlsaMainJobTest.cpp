// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The built listener on the kernel's ALSA sequencer (no JACK server answers, or it went away),
// driving the stand-in GarageBand window from virtual MIDI cards; runs in the qemu guest of
// run-in-kernel.sh.
#include "LiveKeymap.h"
#include "MainJobRig.h"
#include "SequencerRig.h"
#include "WaitUntil.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace TestSupport;
using namespace std::chrono_literals;
using KernelTest::Bytes;

namespace {

const Bytes kPlay{0xF0, 0x7D, 0x03, 0xF7};
const Bytes kForward{0xF0, 0x7D, 0x04, 0xF7};
const std::string kListenerClient = "CBMIDI";

class AlsaMainJobTest : public ::testing::Test {
protected:
    // The guest's display, started once by guest-tests.sh: Xvfb takes a minute under emulation.
    explicit AlsaMainJobTest(bool withJack = false)
        : mRig(MainJobRig::Options{.useMachineServers = true,
                                   .windowManager = std::nullopt,
                                   .privateSettings = true,
                                   .jack = withJack,
                                   .desktop = nullptr})
    {
    }

    void SetUp() override { ASSERT_TRUE(KernelTest::loadVirtualCards()); }
    void TearDown() override
    {
        if (!KernelTest::cardSourceAddress(1))
            KernelTest::bindCard(1);
    }

    void startListener()
    {
        mRig.startTarget();
        mRig.startListener();
        ASSERT_TRUE(mRig.waitForListenerStart(120s)) << testing::PrintToString(mRig.listener()->lines());
    }

    bool listenerSubscribesToCard(int card)
    {
        return TestSupport::waitUntil(
            [&] {
                const auto source = KernelTest::cardSourceAddress(card);
                return source && mObserver.isSubscribedBy(*source, kListenerClient);
            },
            20s);
    }

    // Waits for the next press of the space bar, passing over releases.
    bool nextSpacePress()
    {
        while (const auto event = mRig.nextKeyEvent(20000))
            if (isKeyPress(*event))
                return keycodeOf(*event) == xKeyCodeOf(XK_space);
        return false;
    }

    // Waits for one press and release of the X key.
    void expectKey(int key)
    {
        for (bool press : {true, false}) {
            const auto event = mRig.nextKeyEvent(20000);
            ASSERT_TRUE(event) << "no key event for X key " << key;
            EXPECT_EQ(keycodeOf(*event), key) << *event;
            EXPECT_EQ(isKeyPress(*event), press) << *event;
        }
    }

    MainJobRig mRig;
    KernelTest::SequencerClient mObserver{"cuebolt-test-observer"};
};

TEST_F(AlsaMainJobTest, SourcesPresentAtStartAndPluggedLaterPressKeys)
{
    KernelTest::unbindCard(1);
    startListener();
    ASSERT_TRUE(mRig.listener()->waitForLine("using the ALSA sequencer", 1s));
    ASSERT_TRUE(listenerSubscribesToCard(0));
    KernelTest::writeRawMIDI(0, kPlay);
    expectKey(xKeyCodeOf(XK_space));

    KernelTest::bindCard(1);
    ASSERT_TRUE(listenerSubscribesToCard(1));
    KernelTest::writeRawMIDI(1, kPlay);
    expectKey(xKeyCodeOf(XK_space));
}

TEST_F(AlsaMainJobTest, ACardUnboundWhileSubscribedLeavesTheListenerAndTheOtherCardWorking)
{
    startListener();
    ASSERT_TRUE(listenerSubscribesToCard(0));
    ASSERT_TRUE(listenerSubscribesToCard(1));
    KernelTest::unbindCard(1);
    KernelTest::writeRawMIDI(0, kPlay);
    expectKey(xKeyCodeOf(XK_space));
    EXPECT_FALSE(mRig.listener()->waitForExit(0ms));
}

// Every client that opens the sequencer announces itself; none of that may cost a message.
TEST_F(AlsaMainJobTest, AClientOpeningTheSequencerInALoopLosesNoneOf200Messages)
{
    startListener();
    ASSERT_TRUE(listenerSubscribesToCard(0));
    std::atomic<bool> stop{false};
    std::atomic<int> opens{0};
    std::thread opener([&] {
        while (!stop) {
            KernelTest::openAndCloseSequencer();
            ++opens;
        }
    });
    // A plain client beside the listener tells whether the kernel delivered every message.
    mObserver.listenTo(*KernelTest::cardSourceAddress(0));
    int delivered = 0;
    int pressed = 0;
    std::vector<int> late;
    for (int i = 0; i < 200; ++i) {
        KernelTest::writeRawMIDI(0, kPlay);
        if (nextSpacePress())
            ++pressed;
        else
            late.push_back(i);
        delivered += mObserver.takeEventCount();
    }
    // A press reported late still counts; only one that never comes is lost.
    while (pressed < 200 && nextSpacePress())
        ++pressed;
    stop = true;
    opener.join();
    EXPECT_EQ(delivered, 200) << "the kernel lost messages";
    EXPECT_EQ(pressed, 200) << "no press within 20 s after messages " << testing::PrintToString(late);
    EXPECT_GT(opens.load(), 0);
    std::printf("sequencer opened and closed %d times while 200 messages flowed\n", opens.load());
}

TEST_F(AlsaMainJobTest, AThousandByteMessageInPiecesPressesNothingAndTheNextOneWorks)
{
    startListener();
    ASSERT_TRUE(listenerSubscribesToCard(0));
    // It begins like the play message; the card delivers it in pieces of at most 256 bytes.
    Bytes long_(1000, 0x03);
    long_[0] = 0xF0;
    long_[1] = 0x7D;
    long_.back() = 0xF7;
    KernelTest::writeRawMIDI(0, long_);
    KernelTest::writeRawMIDI(0, kForward);
    expectKey(xKeyCodeOf(XK_Right));
    KernelTest::writeRawMIDI(0, kPlay);
    expectKey(xKeyCodeOf(XK_space));
}

// A JACK server that goes away leaves the controller on the sequencer's sources until it comes back.
class AlsaWhileJackIsAwayTest : public AlsaMainJobTest {
protected:
    AlsaWhileJackIsAwayTest() : AlsaMainJobTest(true) {}
};

TEST_F(AlsaWhileJackIsAwayTest, AnAlsaSourcePressesItsKeyUntilTheServerRunsAgain)
{
    startListener();
    ASSERT_TRUE(mRig.listener()->waitForLine("using the JACK server", 1s))
        << testing::PrintToString(mRig.listener()->lines());
    mRig.killJackServer();
    ASSERT_TRUE(mRig.listener()->waitForLine("using the ALSA sequencer until it runs again", 60s))
        << testing::PrintToString(mRig.listener()->lines());
    ASSERT_TRUE(listenerSubscribesToCard(0));
    KernelTest::writeRawMIDI(0, kPlay);
    expectKey(xKeyCodeOf(XK_space));

    mRig.startJackServerAgain();
    EXPECT_TRUE(mRig.listener()->waitForLine("runs; using it for MIDI", 60s))
        << testing::PrintToString(mRig.listener()->lines());
}

} // namespace
