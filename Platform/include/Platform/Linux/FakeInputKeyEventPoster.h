// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyEvents.h"

#include <cstdint>
#include <memory>
#include <mutex>

struct org_kde_kwin_fake_input;

namespace Platform {

class SeatKeymapTyper;
class WaylandConnection;

// Posts key events to the focused native Wayland window through KWin's fake input protocol, on a
// private connection. KWin reads the key codes through its own keymap and keeps the modifier state
// itself, so a chord is looked up on the keymap KWin gives its seat's keyboards (its first layout)
// and typed as the keys that give it. One device serves every press: each new one makes KWin
// announce its seat anew to every client. KWin offers the protocol only to programs a desktop entry
// grants it (X-KDE-Wayland-Interfaces).
class FakeInputKeyEventPoster final : public KeyEventPoster {
public:
    // None without a compositor on $WAYLAND_DISPLAY that offers the protocol (version 4, with
    // keys) to this program.
    static std::unique_ptr<FakeInputKeyEventPoster> connect();
    ~FakeInputKeyEventPoster() override;

    CGError CGPostKeyboardEvent(CGCharCode keyChar, CGKeyCode virtualKey, bool keyDown) override;
    CGError postKeyChord(const KeyChord& chord) override;

private:
    FakeInputKeyEventPoster(std::unique_ptr<WaylandConnection> connection, org_kde_kwin_fake_input* device,
                            std::unique_ptr<SeatKeymapTyper> typer);
    bool usable();
    // key: an evdev key code
    void sendKey(std::uint32_t key, bool down);

    std::mutex mMutex;
    std::unique_ptr<WaylandConnection> mConnection;
    org_kde_kwin_fake_input* mDevice;
    std::unique_ptr<SeatKeymapTyper> mTyper;
    bool mBroken = false;
};

} // namespace Platform
