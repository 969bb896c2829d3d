// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "alsa/AlsaSequencer.h"

#include <alsa/asoundlib.h>
#include <vector>

namespace Platform::Alsa {

// Tells which runs of System:Announce events change the list of sources. Every client that opens
// the sequencer announces itself (`aconnect -l` does), yet one that offers no source changes
// nothing, and reporting it would make the client reconnect for nothing. Receive thread only.
class SourceWatch {
public:
    explicit SourceWatch(std::vector<Address> sources);

    // Remembers that a listed source went away, so that one gone and back (a card unbound and
    // bound again) still counts: its subscriptions ended with it.
    void note(const snd_seq_event_t& announcement);
    // After a run of announcements, with the sources now: whether the list changed.
    bool changed(std::vector<Address> sources);

private:
    bool isListed(int client, int port) const;

    std::vector<Address> mSources;
    bool mListedSourceLeft = false;
};

} // namespace Platform::Alsa
