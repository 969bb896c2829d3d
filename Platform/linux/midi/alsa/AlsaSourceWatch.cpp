// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "alsa/AlsaSourceWatch.h"

#include <algorithm>

namespace Platform::Alsa {

namespace {

constexpr int anyPort = -1;

} // namespace

SourceWatch::SourceWatch(std::vector<Address> sources) : mSources(std::move(sources)) {}

void SourceWatch::note(const snd_seq_event_t& announcement)
{
    const snd_seq_addr_t& address = announcement.data.addr;
    if (announcement.type == SND_SEQ_EVENT_PORT_EXIT && isListed(address.client, address.port))
        mListedSourceLeft = true;
    if (announcement.type == SND_SEQ_EVENT_CLIENT_EXIT && isListed(address.client, anyPort))
        mListedSourceLeft = true;
}

bool SourceWatch::changed(std::vector<Address> sources)
{
    const bool changed = mListedSourceLeft || sources != mSources;
    mSources = std::move(sources);
    mListedSourceLeft = false;
    return changed;
}

bool SourceWatch::isListed(int client, int port) const
{
    return std::any_of(mSources.begin(), mSources.end(), [&](const Address& source) {
        return source.client == client && (port == anyPort || source.port == port);
    });
}

} // namespace Platform::Alsa
