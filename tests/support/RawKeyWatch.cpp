// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "RawKeyWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <stdexcept>

namespace TestSupport {

RawKeyWatch::RawKeyWatch() : mDisplay(XOpenDisplay(nullptr))
{
    int event = 0, error = 0;
    if (!mDisplay || !XQueryExtension(mDisplay, "XInputExtension", &mInputOpcode, &event, &error))
        throw std::runtime_error("no X server with XInput on $DISPLAY to watch keys on");
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XIEventMask events{XIAllMasterDevices, sizeof mask, mask};
    XISelectEvents(mDisplay, DefaultRootWindow(mDisplay), &events, 1);
    XSync(mDisplay, False);
}

RawKeyWatch::~RawKeyWatch()
{
    XCloseDisplay(mDisplay);
}

std::optional<int> RawKeyWatch::nextKeyPress(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(mDisplay)) {
            XEvent event;
            XNextEvent(mDisplay, &event);
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != mInputOpcode ||
                !XGetEventData(mDisplay, &cookie))
                continue;
            const int keycode =
                cookie.evtype == XI_RawKeyPress ? static_cast<XIRawEvent*>(cookie.data)->detail : -1;
            XFreeEventData(mDisplay, &cookie);
            if (keycode >= 0)
                return keycode;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{ConnectionNumber(mDisplay), POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0)
            return std::nullopt;
    }
}

void RawKeyWatch::pressKey(int keycode)
{
    XTestFakeKeyEvent(mDisplay, unsigned(keycode), True, CurrentTime);
    XTestFakeKeyEvent(mDisplay, unsigned(keycode), False, CurrentTime);
    XFlush(mDisplay);
}

} // namespace TestSupport
