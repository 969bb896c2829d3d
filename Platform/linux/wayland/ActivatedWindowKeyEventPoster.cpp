// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/ActivatedWindowKeyEventPoster.h"

#include "Platform/Log.h"

namespace Platform {

ActivatedWindowKeyEventPoster::ActivatedWindowKeyEventPoster(KeyEventPoster* nativeWindows,
                                                             KeyEventPoster& xWindows,
                                                             std::function<bool()> nativeWindowActivated)
    : mNativeWindows(nativeWindows), mXWindows(xWindows),
      mNativeWindowActivated(std::move(nativeWindowActivated))
{
}

KeyEventPoster* ActivatedWindowKeyEventPoster::posterForActivatedWindow()
{
    if (!mNativeWindowActivated())
        return &mXWindows;
    if (!mNativeWindows && !mToldNoNativePoster.exchange(true))
        NSLog("the compositor gives this program no virtual keyboard or fake input, so keys to native "
              "Wayland windows are not posted");
    return mNativeWindows;
}

CGError ActivatedWindowKeyEventPoster::CGPostKeyboardEvent(CGCharCode keyChar, CGKeyCode virtualKey,
                                                           bool keyDown)
{
    KeyEventPoster* poster = posterForActivatedWindow();
    return poster ? poster->CGPostKeyboardEvent(keyChar, virtualKey, keyDown) : kCGErrorFailure;
}

CGError ActivatedWindowKeyEventPoster::postKeyChord(const KeyChord& chord)
{
    KeyEventPoster* poster = posterForActivatedWindow();
    return poster ? poster->postKeyChord(chord) : kCGErrorFailure;
}

} // namespace Platform
