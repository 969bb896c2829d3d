// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The main job on PipeWire's JACK graph, as most desktops run it: pipewire and wireplumber on a
// private runtime folder and bus, the listener and the sender under PipeWire's libjack, GarageBand
// behind another window under openbox. PipeWire restarted (as `systemctl --user restart pipewire`
// does) or crashed, and started after the listener, as login items start in any order.
#include "EditorWindow.h"
#include "KeyPresses.h"
#include "MainJobRig.h"
#include "X11Screen.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <iostream>

namespace TestSupport {
void PrintTo(PrivatePipeWire::Stop stop, std::ostream* out)
{
    *out << (stop == PrivatePipeWire::Stop::orderly ? "an orderly stop" : "a crash");
}
} // namespace TestSupport

using namespace TestSupport;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::vector<std::uint8_t> kGoToStart = {0xF0, 0x7D, 0x01, 0xF7};
const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};
const std::string kStartedOnPipeWire = "using PipeWire's JACK graph for MIDI";
const std::string kPipeWireGone = "PipeWire's JACK graph shut down (";
const std::string kPipeWireBack = "PipeWire's JACK graph runs; using it for MIDI";

// A manufacturer's 4 KiB dump: no mapping matches it, and it must not swallow what follows.
std::vector<std::uint8_t> foreignSysex(std::size_t size)
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes.front() = 0xF0;
    bytes[1] = 0x41; // Roland
    for (std::size_t i = 2; i + 1 < size; ++i)
        bytes[i] = std::uint8_t(i % 0x80);
    bytes.back() = 0xF7;
    return bytes;
}

class PipeWireTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const auto reason = PrivatePipeWire::whyAbsent())
            GTEST_SKIP() << *reason;
        mRig = std::make_unique<MainJobRig>(
            MainJobRig::Options{.windowManager = PrivateWindowManager::Kind::Openbox, .pipeWire = true});
        mRig->startTarget();
        mScreen = std::make_unique<X11Screen>(); // on the rig's display
        mEditor = std::make_unique<EditorWindow>(*mScreen);
    }

    void startListener()
    {
        mRig->startListener();
        ASSERT_TRUE(mRig->waitForListenerStart()) << lines();
    }

    void connectSender() { ASSERT_TRUE(mRig->waitForSenderConnection()) << lines(); }

    // With the editor focused first, as a person working in it would have it. Each batch is written in
    // one cycle; a second batch follows in a later one.
    void pressAndExpect(const std::vector<std::vector<std::uint8_t>>& messages, unsigned long keysym,
                        const std::vector<std::vector<std::uint8_t>>& nextMessages = {})
    {
        ASSERT_TRUE(mScreen->giveInputFocus(mEditor->window()));
        mRig->sender().send(messages);
        if (!nextMessages.empty())
            mRig->sender().send(nextMessages);
        E2E::expectPressAndRelease(*mRig, keysym);
        if (HasFailure())
            ADD_FAILURE() << "listener said " << lines();
    }

    std::string lines() const { return testing::PrintToString(mRig->listener()->lines()); }

    std::unique_ptr<MainJobRig> mRig;
    std::unique_ptr<X11Screen> mScreen;
    std::unique_ptr<EditorWindow> mEditor;
};

TEST_F(PipeWireTest, EveryPressReachesGarageBandAndTheStartUpLineNamesPipeWire)
{
    startListener();
    connectSender();
    EXPECT_TRUE(mRig->listener()->waitForLine(kStartedOnPipeWire, 0ms)) << lines();
    for (int press = 0; press < 20 && !HasFatalFailure(); ++press)
        pressAndExpect({kPlay}, XK_space);
    EXPECT_FALSE(mEditor->receivedKey()) << "a key reached the editor";
}

TEST_F(PipeWireTest, ALongForeignSysexDoesNotSwallowTheMatchingMessageAfterIt)
{
    startListener();
    connectSender();
    pressAndExpect({foreignSysex(4096)}, XK_z, {kGoToStart});
    pressAndExpect({foreignSysex(4096), kGoToStart}, XK_z);
    pressAndExpect({foreignSysex(1024), kGoToStart}, XK_z);
}

class PipeWireRestartTest : public PipeWireTest, public testing::WithParamInterface<PrivatePipeWire::Stop> {};

TEST_P(PipeWireRestartTest, TheListenerSaysSoUsesALSAAndIsBackOnPipeWireForTheNextPress)
{
    startListener();
    connectSender();
    constexpr int restarts = 5;
    for (int restart = 1; restart <= restarts && !HasFatalFailure(); ++restart) {
        const std::size_t before = mRig->listener()->lines().size();
        mRig->stopPipeWire(GetParam());
        const auto gone = mRig->listener()->waitForLine(kPipeWireGone, 10s, before);
        ASSERT_TRUE(gone) << "restart " << restart << ": " << lines();
        EXPECT_NE(mRig->listener()->lines().at(*gone).find("using the ALSA sequencer until it runs again"),
                  std::string::npos);

        const auto started = Clock::now();
        mRig->startPipeWire();
        connectSender();
        pressAndExpect({kPlay}, XK_space);
        const auto keyed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        ASSERT_TRUE(mRig->listener()->waitForLine(kPipeWireBack, 0ms, before)) << lines();
        std::cout << "restart " << restart << ": the next press keyed " << keyed
                  << " ms after pipewire was started again\n";
    }
    EXPECT_EQ(mRig->listener()->countLines(kPipeWireGone), std::size_t(restarts)) << lines();
    EXPECT_EQ(mRig->listener()->countLines(kPipeWireBack), std::size_t(restarts)) << lines();
    std::cout << "the listener's lines:\n";
    for (const std::string& line : mRig->listener()->lines())
        std::cout << "  " << line << "\n";
}

INSTANTIATE_TEST_SUITE_P(Stops, PipeWireRestartTest,
                         testing::Values(PrivatePipeWire::Stop::orderly, PrivatePipeWire::Stop::crash),
                         [](const auto& info) {
                             return info.param == PrivatePipeWire::Stop::orderly ? "Restart" : "Crash";
                         });

TEST_F(PipeWireTest, AListenerStartedBeforePipeWireMovesToItOnceItRuns)
{
    mRig->stopPipeWire();
    startListener();
    EXPECT_TRUE(
        mRig->listener()->waitForLine("cannot reach PipeWire's JACK graph; using the ALSA sequencer", 0ms))
        << lines();
    mRig->startPipeWire();
    ASSERT_TRUE(mRig->listener()->waitForLine(kPipeWireBack, 10s)) << lines();
    connectSender();
    pressAndExpect({kPlay}, XK_space);
}

} // namespace
