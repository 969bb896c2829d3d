// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/VirtualKeyboardKeyEventPoster.h"

#include "KeysymStroke.h"
#include "Platform/Log.h"
#include "VirtualKeyCodes.h"
#include "WaylandConnection.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform {

namespace {

// The seat's keymap, as the compositor sends it to a keyboard of ours.
struct SeatKeymap {
    bool hasKeyboard = false;
    std::optional<std::string> text;
};

void onCapabilities(void* data, wl_seat*, std::uint32_t capabilities)
{
    static_cast<SeatKeymap*>(data)->hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
}
void onSeatName(void*, wl_seat*, const char*) {}

void onKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size)
{
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The text ends in a NUL.
            static_cast<SeatKeymap*>(data)->text = std::string(static_cast<const char*>(mapped), size - 1);
            munmap(mapped, size);
        }
    }
    close(fd);
}
void onEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void onKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t)
{
}
void onRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

// The listeners write into a local: the seat and keyboard proxies they listen on are gone when it
// goes, so a later event (the seat gains a keyboard once ours exists) finds no listener.
std::optional<std::string> readSeatKeymap(WaylandConnection& connection)
{
    static const wl_seat_listener seatListener = {onCapabilities, onSeatName};
    static const wl_keyboard_listener keyboardListener = {onKeymap, onEnter,     onLeave,
                                                          onKey,    onModifiers, onRepeatInfo};
    auto* seat = static_cast<wl_seat*>(connection.bind(wl_seat_interface, 5));
    if (!seat)
        return std::nullopt;
    SeatKeymap keymap;
    wl_seat_add_listener(seat, &seatListener, &keymap);
    connection.roundtrip();
    if (keymap.hasKeyboard) {
        wl_keyboard* keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboardListener, &keymap);
        connection.roundtrip();
        if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard);
        else
            wl_keyboard_destroy(keyboard);
    }
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat);
    else
        wl_seat_destroy(seat);
    return keymap.text;
}

std::uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

void VirtualKeyboardKeyEventPoster::ContextUnref::operator()(xkb_context* context) const
{
    xkb_context_unref(context);
}
void VirtualKeyboardKeyEventPoster::KeymapUnref::operator()(xkb_keymap* keymap) const
{
    xkb_keymap_unref(keymap);
}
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
    : mConnection(std::move(connection)), mContext(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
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
    if (!mContext || !mSeat || !mManager)
        return false;
    if (const auto seatKeymap = readSeatKeymap(*mConnection))
        mKeymap.reset(xkb_keymap_new_from_string(mContext.get(), seatKeymap->c_str(),
                                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!mKeymap)
        mKeymap.reset(xkb_keymap_new_from_names(mContext.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!mKeymap) {
        NSLog("cannot compile a keyboard map for the virtual keyboard; keys to Wayland windows will not be "
              "posted");
        return false;
    }
    mState.reset(xkb_state_new(mKeymap.get()));
    char* text = xkb_keymap_get_as_string(mKeymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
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
    std::string why;
    const auto stroke = keysymStroke(
        mKeymap.get(), xkb_state_serialize_layout(mState.get(), XKB_STATE_LAYOUT_EFFECTIVE), chord, why);
    if (!stroke) {
        NSLog("cannot post " + describeKeyChord(chord) + ": " + why);
        return kCGErrorFailure;
    }
    for (const xkb_keycode_t key : stroke->modifierKeys)
        sendKey(key - 8, true);
    sendKey(stroke->key - 8, true);
    sendKey(stroke->key - 8, false);
    for (auto key = stroke->modifierKeys.rbegin(); key != stroke->modifierKeys.rend(); ++key)
        sendKey(*key - 8, false);
    mConnection->flush();
    return kCGErrorSuccess;
}

} // namespace Platform
