// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <memory>
#include <optional>
#include <string>

struct _XDisplay;

// The windows on $DISPLAY, as a person sees them. Xlib stays in X11Screen.cpp: its macros clash
// with GoogleTest's names.
class X11Screen {
public:
    using Window = unsigned long;

    X11Screen();
    ~X11Screen();
    bool usable() const { return mDisplay != nullptr; }

    // A viewable window with that title; none when there is none.
    std::optional<Window> viewableWindowTitled(const std::string& title);
    // The position in the root's stacking order (bottom first) of the top-level window that holds
    // w (its window manager's frame, or w itself); -1 when none does.
    int stackingPosition(Window w);
    // True when the keyboard focus is on w or a window inside it.
    bool holdsInputFocus(Window w);
    // Raises w and gives it the keyboard focus, as a click into it would; true once it holds the
    // focus (within a few seconds).
    bool giveInputFocus(Window w);
    // Asks the window manager to activate w as a taskbar does for a click on its entry
    // (_NET_ACTIVE_WINDOW from a pager), which a manager that keeps the focus where the user put it
    // (KWin) honours; true once w holds the focus and the manager names it the active window
    // (within a few seconds): KWin makes a window active only when the X server's FocusIn reaches
    // it, which comes after the focus moved.
    bool activateFromTaskbar(Window w);
    // The window the window manager names active (_NET_ACTIVE_WINDOW on the root); 0 for none.
    Window activeWindow();
    // True once w holds the keyboard focus, within a few seconds.
    bool waitForInputFocus(Window w);

private:
    _XDisplay* mDisplay;
};
