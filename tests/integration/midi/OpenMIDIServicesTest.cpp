// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CapturingLog.h"
#include "MIDITestSupport.h"
#include "Platform/Linux/AlsaMIDIServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace MIDITest;

TEST(AlsaMIDIServices, WithoutASequencerFailsWithAClearLine)
{
    if (access("/dev/snd/seq", F_OK) == 0)
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    ensureCoreApplication();
    Doubles::CapturingLog log;
    Platform::AlsaMIDIServices services;
    Platform::MIDIClientRef client = 0;
    EXPECT_EQ(services.MIDIClientCreate("CBMIDI", nullptr, nullptr, &client), Platform::kMIDIServerStartErr);
    EXPECT_TRUE(log.contains("cannot open the ALSA sequencer"));
    // Everything after a failed start fails harmlessly, as the listener goes on calling.
    EXPECT_EQ(services.MIDISourceCreate(client, "Cuebolt", nullptr), Platform::kMIDIInvalidClient);
    EXPECT_EQ(services.MIDIInputPortCreate(client, "Input port", nullptr, nullptr, nullptr),
              Platform::kMIDIInvalidClient);
    EXPECT_EQ(services.MIDIGetNumberOfSources(), 0u);
    EXPECT_EQ(services.MIDIGetSource(0), 0u);
    EXPECT_EQ(services.MIDIPortConnectSource(0, 1, nullptr), Platform::kMIDIInvalidPort);
    EXPECT_EQ(services.MIDIClientDispose(client), Platform::kMIDIInvalidClient);
}

} // namespace
