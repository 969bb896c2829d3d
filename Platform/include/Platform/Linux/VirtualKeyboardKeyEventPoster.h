// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyEvents.h"

#include <cstdint>
#include <memory>
#include <mutex>

struct wl_seat;
struct xkb_state;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace Platform {

class SeatKeymapTyper;
class WaylandConnection;

// Posts key events to the focused native Wayland window through the compositor's virtual-keyboard
// protocol, on a private connection. One keyboard serves every press, created with its keymap at
// the start: the compositor takes the keymap of the keyboard that typed last for every client
// (XWayland included), so the keymap is the seat's own (the user's layout) when the compositor
// tells it, else xkbcommon's default (XKB_DEFAULT_LAYOUT...), and a chord is looked up on it.
// Virtual key codes map to the same physical keys as with XTest.
class VirtualKeyboardKeyEventPoster final : public KeyEventPoster {
public:
    // None without a compositor on $WAYLAND_DISPLAY that offers the protocol and a seat.
    static std::unique_ptr<VirtualKeyboardKeyEventPoster> connect();
    ~VirtualKeyboardKeyEventPoster() override;

    CGError CGPostKeyboardEvent(CGCharCode keyChar, CGKeyCode virtualKey, bool keyDown) override;
    CGError postKeyChord(const KeyChord& chord) override;

private:
    struct StateUnref {
        void operator()(xkb_state* state) const;
    };

    explicit VirtualKeyboardKeyEventPoster(std::unique_ptr<WaylandConnection> connection);
    bool start();
    bool usable();
    // key: an evdev key code
    void sendKey(std::uint32_t key, bool down);

    std::mutex mMutex;
    std::unique_ptr<WaylandConnection> mConnection;
    std::unique_ptr<SeatKeymapTyper> mTyper;
    std::unique_ptr<xkb_state, StateUnref> mState; // the modifiers our keys hold
    wl_seat* mSeat = nullptr;
    zwp_virtual_keyboard_manager_v1* mManager = nullptr;
    zwp_virtual_keyboard_v1* mKeyboard = nullptr;
    bool mBroken = false;
};

} // namespace Platform
