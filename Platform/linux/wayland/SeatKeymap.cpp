// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "SeatKeymap.h"

#include "WaylandConnection.h"

#include <wayland-client.h>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace Platform {

namespace {

struct Answer {
    bool hasKeyboard = false;
    std::optional<std::string> keymap;
};

void onCapabilities(void* data, wl_seat*, std::uint32_t capabilities)
{
    static_cast<Answer*>(data)->hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
}
void onSeatName(void*, wl_seat*, const char*) {}

void onKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size)
{
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The text ends in a NUL.
            static_cast<Answer*>(data)->keymap = std::string(static_cast<const char*>(mapped), size - 1);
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

const wl_seat_listener kSeatListener = {onCapabilities, onSeatName};
const wl_keyboard_listener kKeyboardListener = {onKeymap, onEnter, onLeave, onKey, onModifiers, onRepeatInfo};

} // namespace

std::optional<std::string> readSeatKeymap(WaylandConnection& connection)
{
    auto* seat = static_cast<wl_seat*>(connection.bind(wl_seat_interface, 5));
    if (!seat)
        return std::nullopt;
    Answer answer;
    wl_seat_add_listener(seat, &kSeatListener, &answer);
    connection.roundtrip();
    if (answer.hasKeyboard) {
        wl_keyboard* keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &kKeyboardListener, &answer);
        connection.roundtrip();
        // A keyboard has its release request from version 3 on, a seat only from version 5.
        if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard);
        else
            wl_keyboard_destroy(keyboard);
    }
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat);
    else
        wl_seat_destroy(seat);
    return answer.keymap;
}

} // namespace Platform
