// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyEvents.h"

#include <mutex>
#include <vector>

namespace Doubles {

struct PostedKeyEvent {
    Platform::CGCharCode keyChar;
    Platform::CGKeyCode virtualKey;
    bool keyDown;
    bool operator==(const PostedKeyEvent&) const = default;
};

class RecordingKeyEventPoster : public Platform::KeyEventPoster {
public:
    Platform::CGError CGPostKeyboardEvent(Platform::CGCharCode keyChar, Platform::CGKeyCode virtualKey,
                                          bool keyDown) override
    {
        std::lock_guard lock(mMutex);
        mEvents.push_back({keyChar, virtualKey, keyDown});
        return Platform::kCGErrorSuccess;
    }
    Platform::CGError postKeyChord(const Platform::KeyChord& chord) override
    {
        std::lock_guard lock(mMutex);
        mChords.push_back(chord);
        return Platform::kCGErrorSuccess;
    }
    std::vector<Platform::KeyChord> chords() const
    {
        std::lock_guard lock(mMutex);
        return mChords;
    }
    std::vector<PostedKeyEvent> events() const
    {
        std::lock_guard lock(mMutex);
        return mEvents;
    }
    void clear()
    {
        std::lock_guard lock(mMutex);
        mEvents.clear();
        mChords.clear();
    }

private:
    mutable std::mutex mMutex;
    std::vector<PostedKeyEvent> mEvents;
    std::vector<Platform::KeyChord> mChords;
};

} // namespace Doubles
