// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The services the listener runs on, following a private JACK server as it dies and comes back.
// This machine has no ALSA sequencer, so "the ALSA sequencer" in between is no backend at all here.
#include "Platform/Linux/SwitchingMIDIServices.h"
#include "CapturingLog.h"
#include "JackTestWriter.h"
#include "MIDITestSupport.h"
#include "PrivateServers.h"
#include "PrivateSharedMemory.h"
#include "QtWaitUntil.h"
#include "ScopedEnvironmentVariable.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace MIDITest;
using Platform::MIDIEndpointRef;
using Platform::SwitchingMIDIServices;
using Backend = SwitchingMIDIServices::Backend;
using TestSupport::JackTestWriter;
using TestSupport::PrivateJackServer;

class SwitchingMIDIServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        TestSupport::usePrivateSharedMemory(); // before the services watch /dev/shm for a server
    }

    void startListening()
    {
        ASSERT_EQ(
            services.MIDIClientCreate("CBMIDI", &NotificationRecorder::notifyProc, &notifications, &client),
            0);
        ASSERT_EQ(services.MIDISourceCreate(client, "Cuebolt", &virtualSource), 0);
        ASSERT_EQ(services.MIDIInputPortCreate(client, "Input port", &PacketRecorder::readProc, &received,
                                               &inputPort),
                  0);
    }

    std::vector<MIDIEndpointRef> sources()
    {
        std::vector<MIDIEndpointRef> refs;
        for (Platform::ItemCount i = 0, n = services.MIDIGetNumberOfSources(); i < n; ++i)
            refs.push_back(services.MIDIGetSource(i));
        return refs;
    }

    // What the listener does on a setup change: every listed source connected.
    void connectToEverySource()
    {
        for (MIDIEndpointRef source : sources())
            services.MIDIPortConnectSource(inputPort, source, nullptr);
    }

    // Waits for the setup change that follows, then connects; true once the writer's messages arrive.
    bool hearsNewWriter(JackTestWriter& writer, int changesBefore)
    {
        if (!TestSupport::waitUntilWithEvents(
                [&] { return notifications.setupChanges() > changesBefore && sources().size() >= 2; }))
            return false;
        connectToEverySource();
        const Bytes startStop{0xF0, 0x7D, 0x03, 0xF7};
        return TestSupport::waitUntilWithEvents([&] {
            writer.writeInOneCycle({startStop});
            return TestSupport::waitUntilWithEvents([&] { return received.contains(startStop); }, 100ms);
        });
    }

    NotificationRecorder notifications;
    PacketRecorder received;
    SwitchingMIDIServices services;
    Platform::MIDIClientRef client = 0;
    MIDIEndpointRef virtualSource = 0;
    Platform::MIDIPortRef inputPort = 0;
};

TEST_F(SwitchingMIDIServicesTest, ServerKilledAndStartedAgainBringsTheClientBackOnJack)
{
    Doubles::CapturingLog log;
    auto server = std::make_unique<PrivateJackServer>();
    const std::string name = server->serverName();
    startListening();
    ASSERT_EQ(services.backend(), Backend::jack);
    EXPECT_TRUE(log.contains("using the JACK server '" + name + "' for MIDI"));
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return notifications.setupChanges() >= 1; }));
    const std::vector<MIDIEndpointRef> onFirstServer = sources();
    ASSERT_EQ(onFirstServer, std::vector<MIDIEndpointRef>{virtualSource});

    int changes = notifications.setupChanges();
    server->killHard();
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return services.backend() != Backend::jack; }));
    EXPECT_TRUE(TestSupport::waitUntilWithEvents([&] { return notifications.setupChanges() > changes; }))
        << "a move ends with a change";
    EXPECT_TRUE(log.contains("the JACK server '" + name + "' shut down ("));
    EXPECT_TRUE(log.contains("using the ALSA sequencer until it runs again"));
    EXPECT_EQ(services.MIDIPortConnectSource(inputPort, virtualSource, nullptr),
              Platform::kMIDIUnknownEndpoint);

    server.reset();
    changes = notifications.setupChanges();
    server = std::make_unique<PrivateJackServer>(name);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return services.backend() == Backend::jack; }));
    EXPECT_TRUE(log.contains("the JACK server '" + name + "' runs; using it for MIDI"));
    EXPECT_TRUE(TestSupport::waitUntilWithEvents([&] { return notifications.setupChanges() > changes; }));
    EXPECT_TRUE(notifications.allOnMainThread());

    // The virtual source is back under a handle no source had before the move.
    const std::vector<MIDIEndpointRef> onSecondServer = sources();
    ASSERT_EQ(onSecondServer.size(), 1u);
    EXPECT_EQ(std::count(onFirstServer.begin(), onFirstServer.end(), onSecondServer[0]), 0);
    JackTestWriter observer("observer");
    EXPECT_NE(jack_port_by_name(observer.client(), "CBMIDI:Cuebolt"), nullptr);

    changes = notifications.setupChanges();
    JackTestWriter keyboard("keyboard");
    EXPECT_TRUE(hearsNewWriter(keyboard, changes));

    // The virtual source as first handed out still disposes of the one that now exists.
    EXPECT_EQ(services.MIDIEndpointDispose(virtualSource), 0);
    EXPECT_EQ(jack_port_by_name(observer.client(), "CBMIDI:Cuebolt"), nullptr);
    EXPECT_EQ(services.MIDIClientDispose(client), 0);
}

TEST_F(SwitchingMIDIServicesTest, ServerAbsentAtStartIsUsedOnceItRuns)
{
    Doubles::CapturingLog log;
    const std::string name = "cuebolt-later-" + std::to_string(getpid());
    const TestSupport::ScopedEnvironmentVariable serverName("JACK_DEFAULT_SERVER", name);
    startListening();
    EXPECT_NE(services.backend(), Backend::jack);
    EXPECT_TRUE(log.contains("cannot reach the JACK server '" + name + "'; using the ALSA sequencer"));

    const int changes = notifications.setupChanges();
    PrivateJackServer server(name);
    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return services.backend() == Backend::jack; }));
    JackTestWriter keyboard("keyboard");
    EXPECT_TRUE(hearsNewWriter(keyboard, changes));
}

} // namespace
