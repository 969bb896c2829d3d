// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/VirtualKeyboardKeyEventPoster.h"

#include "Platform/Log.h"
#include "SeatKeymapTyper.h"
#include "VirtualKeyCodes.h"
#include "WaylandConnection.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform {

namespace {

std::uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

void VirtualKeyboardKeyEventPoster::StateUnref::operator()(xkb_state* state) const
{
    xkb_state_unref(state);
}

std::unique_ptr<VirtualKeyboardKeyEventPoster> VirtualKeyboardKeyEventPoster::connect()
{
    auto connection = WaylandConnection::open();
    if (!connection || !connection->offers(zwp_virtual_keyboard_manager_v1_interface.name) ||
        !connection->offers(wl_seat_interface.name))
        return nullptr;
    std::unique_ptr<VirtualKeyboardKeyEventPoster> poster(
        new VirtualKeyboardKeyEventPoster(std::move(connection)));
    return poster->start() ? std::move(poster) : nullptr;
}

VirtualKeyboardKeyEventPoster::VirtualKeyboardKeyEventPoster(std::unique_ptr<WaylandConnection> connection)
    : mConnection(std::move(connection))
{
}

VirtualKeyboardKeyEventPoster::~VirtualKeyboardKeyEventPoster()
{
    if (mKeyboard)
        zwp_virtual_keyboard_v1_destroy(mKeyboard);
    if (mManager)
        zwp_virtual_keyboard_manager_v1_destroy(mManager);
    if (mSeat)
        wl_seat_destroy(mSeat);
}

bool VirtualKeyboardKeyEventPoster::start()
{
    mSeat = static_cast<wl_seat*>(mConnection->bind(wl_seat_interface, 5));
    mManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        mConnection->bind(zwp_virtual_keyboard_manager_v1_interface, 1));
    if (!mSeat || !mManager || !(mTyper = SeatKeymapTyper::readSeat(*mConnection)))
        return false;
    mState.reset(xkb_state_new(mTyper->keymap()));
    char* text = xkb_keymap_get_as_string(mTyper->keymap(), XKB_KEYMAP_FORMAT_TEXT_V1);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("cuebolt-keymap", MFD_CLOEXEC);
    const bool written = fd >= 0 && write(fd, text, size) == ssize_t(size);
    std::free(text);
    if (!written) {
        if (fd >= 0)
            close(fd);
        return false;
    }
    mKeyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(mManager, mSeat);
    zwp_virtual_keyboard_v1_keymap(mKeyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, std::uint32_t(size));
    close(fd); // the request carries a copy
    return mConnection->roundtrip() && !mConnection->broken();
}

bool VirtualKeyboardKeyEventPoster::usable()
{
    if (mBroken)
        return false;
    // Nothing of interest comes back, but what does come is read, so it never piles up.
    if (!mConnection->dispatchArrived()) {
        NSLog("lost the connection to the Wayland compositor; keys to Wayland windows will not be posted");
        mBroken = true;
    }
    return !mBroken;
}

void VirtualKeyboardKeyEventPoster::sendKey(std::uint32_t key, bool down)
{
    zwp_virtual_keyboard_v1_key(mKeyboard, milliseconds(), key,
                                down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The compositor keeps no modifier state for a virtual keyboard: it is told.
    const auto changed = xkb_state_update_key(mState.get(), key + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    if (changed & (XKB_STATE_MODS_EFFECTIVE | XKB_STATE_LAYOUT_EFFECTIVE))
        zwp_virtual_keyboard_v1_modifiers(
            mKeyboard, xkb_state_serialize_mods(mState.get(), XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(mState.get(), XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(mState.get(), XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(mState.get(), XKB_STATE_LAYOUT_EFFECTIVE));
}

CGError VirtualKeyboardKeyEventPoster::CGPostKeyboardEvent(CGCharCode, CGKeyCode virtualKey, bool keyDown)
{
    const auto keyCode = VirtualKeyCodes::xKeyCodeToPost(virtualKey);
    if (!keyCode)
        return kCGErrorFailure;
    std::lock_guard lock(mMutex);
    if (!usable())
        return kCGErrorFailure;
    sendKey(*keyCode - 8u, keyDown);
    if (!keyDown)
        mConnection->flush();
    return kCGErrorSuccess;
}

CGError VirtualKeyboardKeyEventPoster::postKeyChord(const KeyChord& chord)
{
    std::lock_guard lock(mMutex);
    if (!usable())
        return kCGErrorFailure;
    if (!mTyper->type(chord, xkb_state_serialize_layout(mState.get(), XKB_STATE_LAYOUT_EFFECTIVE),
                      [this](std::uint32_t key, bool down) { sendKey(key, down); }))
        return kCGErrorFailure;
    mConnection->flush();
    return kCGErrorSuccess;
}

} // namespace Platform
