// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "LiveKeymap.h"

#include <X11/Xlib.h>

namespace TestSupport {

int xKeyCodeOf(unsigned long keysym)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const int keyCode = XKeysymToKeycode(display, keysym);
    XCloseDisplay(display);
    return keyCode;
}

} // namespace TestSupport
