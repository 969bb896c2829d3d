// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "X11Screen.h"
#include "WaitUntil.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<Window> childrenOf(Display* display, Window w)
{
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> list;
    if (XQueryTree(display, w, &root, &parent, &children, &count))
        list.assign(children, children + count);
    if (children)
        XFree(children);
    return list;
}

bool holds(Display* display, Window top, Window w)
{
    if (top == w)
        return true;
    for (Window child : childrenOf(display, top))
        if (holds(display, child, w))
            return true;
    return false;
}

std::optional<Window> find(Display* display, Window w, const std::string& title)
{
    XWindowAttributes attributes;
    XTextProperty name;
    if (XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable &&
        XGetWMName(display, w, &name) && name.value) {
        const bool match = reinterpret_cast<const char*>(name.value) == title;
        XFree(name.value);
        if (match)
            return w;
    }
    for (Window child : childrenOf(display, w))
        if (const auto found = find(display, child, title))
            return found;
    return std::nullopt;
}

XErrorHandler previousErrorHandler = nullptr;

// Windows come and go while a test walks the tree: one that went between the listing and the next
// request is simply absent, not a reason for Xlib's default handler to end the test process.
int ignoreVanishedWindow(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || !previousErrorHandler)
        return 0;
    return previousErrorHandler(display, error);
}

} // namespace

X11Screen::X11Screen() : mDisplay(XOpenDisplay(nullptr))
{
    if (const auto previous = XSetErrorHandler(ignoreVanishedWindow); previous != ignoreVanishedWindow)
        previousErrorHandler = previous;
}

X11Screen::~X11Screen()
{
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

std::optional<X11Screen::Window> X11Screen::viewableWindowTitled(const std::string& title)
{
    return find(mDisplay, DefaultRootWindow(mDisplay), title);
}

int X11Screen::stackingPosition(Window w)
{
    const auto topLevels = childrenOf(mDisplay, DefaultRootWindow(mDisplay));
    for (std::size_t i = 0; i < topLevels.size(); ++i)
        if (holds(mDisplay, topLevels[i], w))
            return static_cast<int>(i);
    return -1;
}

bool X11Screen::holdsInputFocus(Window w)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(mDisplay, &focus, &revert);
    return focus != None && focus != PointerRoot && holds(mDisplay, w, focus);
}

bool X11Screen::giveInputFocus(Window w)
{
    XRaiseWindow(mDisplay, w);
    XSetInputFocus(mDisplay, w, RevertToParent, CurrentTime);
    XSync(mDisplay, False);
    // The window manager answers from its own event loop and may move the focus once more.
    return waitForInputFocus(w);
}

bool X11Screen::activateFromTaskbar(Window w)
{
    constexpr long kFromPager = 2;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = w;
    message.xclient.message_type = XInternAtom(mDisplay, "_NET_ACTIVE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = kFromPager;
    message.xclient.data.l[1] = CurrentTime;
    const Window root = DefaultRootWindow(mDisplay);
    XSendEvent(mDisplay, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XSync(mDisplay, False);
    return waitForInputFocus(w) && TestSupport::waitUntil([&] { return activeWindow() == w; });
}

X11Screen::Window X11Screen::activeWindow()
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = None;
    if (XGetWindowProperty(mDisplay, DefaultRootWindow(mDisplay),
                           XInternAtom(mDisplay, "_NET_ACTIVE_WINDOW", False), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        active = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return active;
}

bool X11Screen::waitForInputFocus(Window w)
{
    return TestSupport::waitUntil([&] { return holdsInputFocus(w); });
}
