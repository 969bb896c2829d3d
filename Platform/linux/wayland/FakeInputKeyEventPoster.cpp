// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/FakeInputKeyEventPoster.h"

#include "Platform/Log.h"
#include "SeatKeymapTyper.h"
#include "VirtualKeyCodes.h"
#include "WaylandConnection.h"
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

namespace Platform {

namespace {

// Keys arrived in version 4.
constexpr std::uint32_t kKeysVersion = ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION;

} // namespace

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
    auto typer = SeatKeymapTyper::readSeat(*connection);
    if (!typer) {
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(device));
        return nullptr;
    }
    return std::unique_ptr<FakeInputKeyEventPoster>(
        new FakeInputKeyEventPoster(std::move(connection), device, std::move(typer)));
}

FakeInputKeyEventPoster::FakeInputKeyEventPoster(std::unique_ptr<WaylandConnection> connection,
                                                 org_kde_kwin_fake_input* device,
                                                 std::unique_ptr<SeatKeymapTyper> typer)
    : mConnection(std::move(connection)), mDevice(device), mTyper(std::move(typer))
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
    // KWin types on the first layout of its keymap.
    if (!mTyper->type(chord, 0, [this](std::uint32_t key, bool down) { sendKey(key, down); }))
        return kCGErrorFailure;
    mConnection->flush();
    return kCGErrorSuccess;
}

} // namespace Platform
