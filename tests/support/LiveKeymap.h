// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

namespace TestSupport {

// The X key code that the keymap of the X server on $DISPLAY gives a keysym (XK_space, XK_z...
// from <X11/keysym.h>) right now, asked on a new connection so a layout switched a moment ago
// counts; 0 when no key carries it or no server answers. (A KeySym is an unsigned long; taking it
// as such keeps Xlib's macros out of the tests that include this.)
int xKeyCodeOf(unsigned long keysym);

} // namespace TestSupport
