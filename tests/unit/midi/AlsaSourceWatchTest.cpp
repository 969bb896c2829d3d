// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "alsa/AlsaSourceWatch.h"

#include <gtest/gtest.h>

namespace {

using Platform::Alsa::Address;
using Platform::Alsa::SourceWatch;

snd_seq_event_t announcement(snd_seq_event_type_t type, int client, int port)
{
    snd_seq_event_t event{};
    event.type = type;
    event.data.addr.client = static_cast<unsigned char>(client);
    event.data.addr.port = static_cast<unsigned char>(port);
    return event;
}

TEST(AlsaSourceWatch, OnlyAChangedListOrAListedSourceGoneIsAChange)
{
    const std::vector<Address> before{{20, 0}, {128, 0}};
    struct Case {
        const char* name;
        std::vector<snd_seq_event_t> announcements;
        std::vector<Address> after;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"a client opens and closes the sequencer",
         {announcement(SND_SEQ_EVENT_CLIENT_START, 130, 0), announcement(SND_SEQ_EVENT_CLIENT_EXIT, 130, 0)},
         before,
         false},
        {"a port that is no source comes", {announcement(SND_SEQ_EVENT_PORT_START, 130, 0)}, before, false},
        {"a source comes",
         {announcement(SND_SEQ_EVENT_PORT_START, 130, 0)},
         {{20, 0}, {128, 0}, {130, 0}},
         true},
        {"a source goes", {announcement(SND_SEQ_EVENT_PORT_EXIT, 20, 0)}, {{128, 0}}, true},
        {"a card unbound and bound again",
         {announcement(SND_SEQ_EVENT_PORT_EXIT, 20, 0), announcement(SND_SEQ_EVENT_PORT_START, 20, 0)},
         before,
         true},
        {"a client with a source leaves and another takes its number",
         {announcement(SND_SEQ_EVENT_CLIENT_EXIT, 128, 0), announcement(SND_SEQ_EVENT_PORT_START, 128, 0)},
         before,
         true},
        {"another port of a source's client goes",
         {announcement(SND_SEQ_EVENT_PORT_EXIT, 20, 1)},
         before,
         false},
    };
    for (const Case& c : cases) {
        SourceWatch watch(before);
        for (const snd_seq_event_t& event : c.announcements)
            watch.note(event);
        EXPECT_EQ(watch.changed(c.after), c.changed) << c.name;
        EXPECT_FALSE(watch.changed(c.after)) << c.name << ": the same list again";
    }
}

} // namespace
