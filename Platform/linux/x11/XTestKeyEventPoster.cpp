// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/XTestKeyEventPoster.h"

#include "KeysymStroke.h"
#include "Platform/Log.h"
#include "Platform/StageStamps.h"
#include "VirtualKeyCodes.h"
#include "XTestKeyboard.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <string>

namespace Platform {

namespace {

// Xlib exits the process when the connection breaks unless both handlers return; the display watch
// ends the application through its normal path instead, and later calls on this display do nothing.
int ignoreIOError(Display*)
{
    return 0;
}
void keepRunningAfterIOError(Display*, void*) {}

// Xlib's default handler also exits on a refused request; as with the xcb connections elsewhere, a
// refused request is only worth a log line.
int logRefusedRequest(Display* display, XErrorEvent* error)
{
    char reason[128];
    XGetErrorText(display, error->error_code, reason, sizeof reason);
    NSLog("the X server refused a key event request (opcode " + std::to_string(error->request_code) + "." +
          std::to_string(error->minor_code) + "): " + reason);
    return 0;
}

} // namespace

void XTestKeyEventPoster::DisplayCloser::operator()(_XDisplay* display) const
{
    XCloseDisplay(display);
}

void XTestKeyEventPoster::ContextUnref::operator()(xkb_context* context) const
{
    xkb_context_unref(context);
}

namespace {

struct KeymapUnref {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
struct StateUnref {
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};

} // namespace

XTestKeyEventPoster::XTestKeyEventPoster() : mDisplay(XOpenDisplay(nullptr))
{
    if (!mDisplay) {
        NSLog("cannot open the X display (DISPLAY is '" + std::string(XDisplayName(nullptr)) +
              "'); key events will not be posted");
        return;
    }
    XSetErrorHandler(&logRefusedRequest);
    XSetIOErrorHandler(&ignoreIOError);
    XSetIOErrorExitHandler(mDisplay.get(), &keepRunningAfterIOError, nullptr);
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(mDisplay.get(), &eventBase, &errorBase, &major, &minor)) {
        NSLog("the X server has no XTest extension; key events will not be posted");
        mDisplay.reset();
        return;
    }
    xcb_connection_t* connection = XGetXCBConnection(mDisplay.get());
    if (xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        mKeyboardDevice = xtestKeyboardDevice(connection);
    if (mKeyboardDevice >= 0)
        mXkbContext.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!mXkbContext)
        NSLog("the X server has no usable XKB extension; keys named by keysym will not be posted");
}

XTestKeyEventPoster::~XTestKeyEventPoster() = default;

CGError XTestKeyEventPoster::CGPostKeyboardEvent(CGCharCode, CGKeyCode virtualKey, bool keyDown)
{
    const auto keyCode = VirtualKeyCodes::xKeyCodeToPost(virtualKey);
    if (!keyCode)
        return kCGErrorFailure;
    std::lock_guard lock(mMutex);
    if (!mDisplay)
        return kCGErrorFailure;
    if (!XTestFakeKeyEvent(mDisplay.get(), *keyCode, keyDown ? True : False, CurrentTime))
        return kCGErrorFailure;
    // A key down waits in the buffer for its key up: one write, and one wake-up of the server,
    // per press. XFlush only writes; a round trip here would delay every key.
    if (!keyDown) {
        StageStamps::mark(StageStamps::KeysQueued);
        XFlush(mDisplay.get());
        StageStamps::mark(StageStamps::Flushed);
    }
    return kCGErrorSuccess;
}

CGError XTestKeyEventPoster::postKeyChord(const KeyChord& chord)
{
    std::lock_guard lock(mMutex);
    if (!mDisplay || !mXkbContext)
        return kCGErrorFailure;
    xcb_connection_t* connection = XGetXCBConnection(mDisplay.get());
    const std::unique_ptr<xkb_keymap, KeymapUnref> keymap(xkb_x11_keymap_new_from_device(
        mXkbContext.get(), connection, mKeyboardDevice, XKB_KEYMAP_COMPILE_NO_FLAGS));
    const std::unique_ptr<xkb_state, StateUnref> state(
        keymap ? xkb_x11_state_new_from_device(keymap.get(), connection, mKeyboardDevice) : nullptr);
    if (!state) {
        NSLog("cannot read the keyboard map of the X display; " + describeKeyChord(chord) + " is not posted");
        return kCGErrorFailure;
    }
    std::string why;
    const auto stroke = keysymStroke(
        keymap.get(), xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE), chord, why);
    if (!stroke) {
        NSLog("cannot post " + describeKeyChord(chord) + ": " + why);
        return kCGErrorFailure;
    }
    Display* display = mDisplay.get();
    typeStroke(*stroke, [&](xkb_keycode_t key, bool down) {
        XTestFakeKeyEvent(display, key, down ? True : False, CurrentTime);
    });
    StageStamps::mark(StageStamps::KeysQueued);
    XFlush(display);
    StageStamps::mark(StageStamps::Flushed);
    return kCGErrorSuccess;
}

} // namespace Platform
