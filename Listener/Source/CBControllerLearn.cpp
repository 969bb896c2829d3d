// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Learning a button for the pane: the next message heard goes back to the pane instead of the
// matcher, until one arrives or the wait the pane asked for is over.
#include "CBController.h"

#include "LearnProtocol.h"

#include "Platform/Log.h"

#include <algorithm>

using namespace Platform;

namespace {

std::int64_t nowTicks()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

} // namespace

// A second request while one is pending replaces it: a new wait from now.
void CBController::handleLearnRequest(const Notification& notification)
{
    std::chrono::seconds wait = LearnProtocol::kWait;
    if (const auto* seconds = valueFor<std::int64_t>(notification.userInfo, LearnProtocol::kSecondsKey))
        wait = std::chrono::seconds(std::clamp<std::int64_t>(*seconds, 0, 600));
    mLearnDeadline =
        nowTicks() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait).count();
    mLearning = true;
    NSLog("Learning: waiting " + std::to_string(wait.count()) + " s for a message");
}

void CBController::handleLearnCancel()
{
    if (mLearning.exchange(false))
        NSLog("Learning: the pane stopped waiting; messages are matched again");
}

bool CBController::learnFrom(const MIDIPacketList* packetList)
{
    if (!mLearning.load(std::memory_order_relaxed))
        return false;
    if (nowTicks() >= mLearnDeadline.load()) {
        mLearning = false;
        return false;
    }
    std::optional<PlistData> learned;
    MIDIPacketListWalker(*packetList).forEachPacket([&](const MIDIPacket& packet) {
        if (!learned)
            learned = LearnProtocol::learnableMessage(packet.data);
    });
    if (learned && mLearning.exchange(false)) {
        mServices.application.performOnMainThread(
            [this, bytes = std::move(*learned)] {
                postToPane(LearnProtocol::kReply, PlistDictionary{{LearnProtocol::kSysexKey, bytes}});
            },
            false);
    }
    return true;
}
