// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyEvents.h"

#include <cstdint>
#include <memory>
#include <mutex>

struct _XDisplay;
struct xkb_context;

namespace Platform {

// Posts key events with the XTest extension on a private connection to $DISPLAY; the focused
// window receives them. A key down is sent together with the key up that follows it. Without a
// display every post fails. A chord is looked up on the XKB keymap read at the moment of posting,
// so a layout switched a moment ago counts: the keymap of the XTest keyboard, which the server
// reads the events with.
class XTestKeyEventPoster final : public KeyEventPoster {
public:
    XTestKeyEventPoster();
    ~XTestKeyEventPoster() override;

    CGError CGPostKeyboardEvent(CGCharCode keyChar, CGKeyCode virtualKey, bool keyDown) override;
    CGError postKeyChord(const KeyChord& chord) override;

private:
    struct DisplayCloser {
        void operator()(_XDisplay* display) const;
    };
    struct ContextUnref {
        void operator()(xkb_context* context) const;
    };

    std::mutex mMutex;
    std::unique_ptr<_XDisplay, DisplayCloser> mDisplay;
    std::unique_ptr<xkb_context, ContextUnref> mXkbContext; // none: the server has no usable XKB
    std::int32_t mKeyboardDevice = -1;
};

} // namespace Platform
