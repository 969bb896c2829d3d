// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/FakeInputKeyEventPoster.h"

#include "KeysymStroke.h"
#include "Platform/Log.h"
#include "SeatKeymap.h"
#include "VirtualKeyCodes.h"
#include "WaylandConnection.h"
#include "fake-input-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <string>

namespace Platform {

namespace {

// Keys arrived in version 4.
constexpr std::uint32_t kKeysVersion = ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION;

// xkbcommon's own default (XKB_DEFAULT_LAYOUT...) when KWin tells no keymap.
xkb_keymap* compileKeymap(const std::optional<std::string>& text)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    xkb_keymap* keymap = text ? xkb_keymap_new_from_string(context, text->c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                           XKB_KEYMAP_COMPILE_NO_FLAGS)
                              : xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context); // the keymap holds its own reference
    return keymap;
}

} // namespace

void FakeInputKeyEventPoster::KeymapUnref::operator()(xkb_keymap* keymap) const
{
    xkb_keymap_unref(keymap);
}

std::unique_ptr<FakeInputKeyEventPoster> FakeInputKeyEventPoster::connect()
{
    auto connection = WaylandConnection::open();
    if (!connection)
        return nullptr;
    auto* device = static_cast<org_kde_kwin_fake_input*>(
        connection->bind(org_kde_kwin_fake_input_interface, kKeysVersion));
    if (!device)
        return nullptr;
    if (org_kde_kwin_fake_input_get_version(device) < kKeysVersion) {
        NSLog("KWin's fake input is older than version 4 and types no keys; keys to native Wayland windows "
              "will not be posted");
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(device));
        return nullptr;
    }
    org_kde_kwin_fake_input_authenticate(device, "Cuebolt", "presses the music application's transport keys");
    xkb_keymap* keymap = compileKeymap(readSeatKeymap(*connection));
    if (!keymap) {
        NSLog("cannot compile KWin's keyboard map; keys to native Wayland windows will not be posted");
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(device));
        return nullptr;
    }
    return std::unique_ptr<FakeInputKeyEventPoster>(
        new FakeInputKeyEventPoster(std::move(connection), device, keymap));
}

FakeInputKeyEventPoster::FakeInputKeyEventPoster(std::unique_ptr<WaylandConnection> connection,
                                                 org_kde_kwin_fake_input* device, xkb_keymap* keymap)
    : mConnection(std::move(connection)), mDevice(device), mKeymap(keymap)
{
}

// The protocol has no destructor request: KWin drops the device with the connection.
FakeInputKeyEventPoster::~FakeInputKeyEventPoster()
{
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(mDevice));
}

bool FakeInputKeyEventPoster::usable()
{
    if (mBroken)
        return false;
    // Nothing of interest comes back, but what does come is read, so it never piles up.
    if (!mConnection->dispatchArrived()) {
        NSLog("lost the connection to KWin; keys to native Wayland windows will not be posted");
        mBroken = true;
    }
    return !mBroken;
}

void FakeInputKeyEventPoster::sendKey(std::uint32_t key, bool down)
{
    org_kde_kwin_fake_input_keyboard_key(
        mDevice, key, down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

CGError FakeInputKeyEventPoster::CGPostKeyboardEvent(CGCharCode, CGKeyCode virtualKey, bool keyDown)
{
    const auto keyCode = VirtualKeyCodes::xKeyCodeToPost(virtualKey);
    if (!keyCode)
        return kCGErrorFailure;
    std::lock_guard lock(mMutex);
    if (!usable())
        return kCGErrorFailure;
    sendKey(*keyCode - 8u, keyDown);
    mConnection->flush();
    return kCGErrorSuccess;
}

CGError FakeInputKeyEventPoster::postKeyChord(const KeyChord& chord)
{
    std::lock_guard lock(mMutex);
    if (!usable())
        return kCGErrorFailure;
    std::string why;
    const auto stroke = keysymStroke(mKeymap.get(), 0, chord, why);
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
