// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyEvents.h"

#include <atomic>
#include <functional>

namespace Platform {

// Posts each key the way the window just activated takes it: a native Wayland window through the
// compositor (a virtual keyboard, or KWin's fake input), an X window through the X server (XTest).
// Without a poster for native windows, keys for them are dropped with one log line: posted through
// XTest they would go to whichever X window the X server last focused.
class ActivatedWindowKeyEventPoster final : public KeyEventPoster {
public:
    ActivatedWindowKeyEventPoster(KeyEventPoster* nativeWindows, KeyEventPoster& xWindows,
                                  std::function<bool()> nativeWindowActivated);

    CGError CGPostKeyboardEvent(CGCharCode keyChar, CGKeyCode virtualKey, bool keyDown) override;
    CGError postKeyChord(const KeyChord& chord) override;

private:
    KeyEventPoster* posterForActivatedWindow();

    KeyEventPoster* mNativeWindows;
    KeyEventPoster& mXWindows;
    std::function<bool()> mNativeWindowActivated;
    std::atomic<bool> mToldNoNativePoster{false};
};

} // namespace Platform
