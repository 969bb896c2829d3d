// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <chrono>
#include <optional>

struct _XDisplay;

namespace TestSupport {

// Every key pressed on the X server at $DISPLAY, whichever window has the focus or none does:
// the raw key events (XInput 2) seen at the root, from the moment it is created.
class RawKeyWatch {
public:
    RawKeyWatch();
    ~RawKeyWatch();
    RawKeyWatch(const RawKeyWatch&) = delete;
    RawKeyWatch& operator=(const RawKeyWatch&) = delete;

    // The key code of the next key press, or none within timeout.
    std::optional<int> nextKeyPress(std::chrono::milliseconds timeout);
    // Presses and releases a key through XTest on the watch's own connection.
    void pressKey(int keycode);

private:
    _XDisplay* mDisplay;
    int mInputOpcode = 0;
};

} // namespace TestSupport
