// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "StandinTarget.h"
#include "X11Screen.h"

#include <string>

namespace TestSupport {

// The window a person works in while the music application waits behind it: the stand-in under
// another title, started (so it holds the focus) and found on $DISPLAY. Tests give it the focus
// before a press and check that no key reached it.
class EditorWindow {
public:
    static inline const std::string kTitle = "Text Editor";

    // Throws when the window does not come up.
    explicit EditorWindow(X11Screen& screen, const std::string& title = kTitle);

    X11Screen::Window window() const { return mWindow; }
    // Whether a key event reached it within timeoutMs (0: only those it has reported already).
    bool receivedKey(int timeoutMs = 0);

private:
    StandinTarget mProcess;
    X11Screen::Window mWindow = 0;
};

} // namespace TestSupport
