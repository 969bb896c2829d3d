// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers

// The floor: the least a program can do for the listener's job, to measure the listener against.
// One JACK client whose process callback compares each event with the play message and, on a
// match, posts the XTest press and release itself and flushes them. No queue, no second thread, no
// check of which window holds the focus.
//
// NOT REAL-TIME SAFE, and not a design to copy: Xlib in JACK's process callback writes to a socket
// and, with --activate, waits for the window manager there, so a slow X server stalls the audio
// graph. It is the yardstick, nothing else.
//
//   bench_floor_client NAME                 a JACK client NAME with the MIDI input port NAME:input
//   bench_floor_client NAME --activate WIN  before the keys, asks the window manager to activate
//                                           the X window WIN (_NET_ACTIVE_WINDOW, as a pager) and
//                                           waits for its FocusIn, at most 250 ms
//
// Prints "ready" once the port is there; ends on SIGTERM. Stamps its stages like the listener
// (Platform/StageStamps.h), written to $CUEBOLT_STAGE_STAMPS at exit.

#include "Platform/StageStamps.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace {

using namespace Platform;

const std::uint8_t kPlay[] = {0xF0, 0x7D, 0x03, 0xF7};
constexpr int kFocusTimeoutMs = 250;

struct Floor {
    jack_port_t* input = nullptr;
    Display* display = nullptr;
    KeyCode space = 0;
    Window target = None; // the window to activate; None: press into whatever has the focus
    Atom netActiveWindow = None;
};

// Reads events until the target reports FocusIn; false after the timeout.
bool waitForFocusIn(Display* display, Window target)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFocusTimeoutMs);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == FocusIn && event.xfocus.window == target &&
                event.xfocus.detail != NotifyPointer)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
}

void activate(Floor& floor)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = floor.target;
    message.xclient.message_type = floor.netActiveWindow;
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2; // a pager acting for the user
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(floor.display, DefaultRootWindow(floor.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(floor.display);
    StageStamps::mark(StageStamps::ActivationRequested);
    if (waitForFocusIn(floor.display, floor.target))
        StageStamps::mark(StageStamps::FocusInRead);
}

int process(jack_nframes_t frames, void* arg)
{
    auto& floor = *static_cast<Floor*>(arg);
    void* buffer = jack_port_get_buffer(floor.input, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    if (count > 0) {
        StageStamps::beginMessage();
        StageStamps::mark(StageStamps::JackCycle);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size != sizeof kPlay ||
            std::memcmp(event.buffer, kPlay, sizeof kPlay) != 0)
            continue;
        StageStamps::mark(StageStamps::Matched);
        if (floor.target != None)
            activate(floor);
        StageStamps::mark(StageStamps::TargetActive);
        XTestFakeKeyEvent(floor.display, floor.space, True, CurrentTime);
        XTestFakeKeyEvent(floor.display, floor.space, False, CurrentTime);
        StageStamps::mark(StageStamps::KeysQueued);
        XFlush(floor.display);
        StageStamps::mark(StageStamps::Flushed);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Floor floor;
    if (argc == 4 && std::strcmp(argv[2], "--activate") == 0)
        floor.target = std::strtoul(argv[3], nullptr, 0);
    else if (argc != 2) {
        std::fprintf(stderr, "usage: bench_floor_client NAME [--activate WINDOW]\n");
        return 2;
    }
    // Blocked before JACK starts its threads, which inherit the mask: only sigwait sees SIGTERM.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigaddset(&terminate, SIGINT);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);

    floor.display = XOpenDisplay(nullptr);
    int eventBase, errorBase, major, minor;
    if (!floor.display || !XTestQueryExtension(floor.display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "bench_floor_client: no X display with XTest\n");
        return 1;
    }
    floor.space = XKeysymToKeycode(floor.display, XK_space);
    floor.netActiveWindow = XInternAtom(floor.display, "_NET_ACTIVE_WINDOW", False);
    if (floor.target != None)
        XSelectInput(floor.display, floor.target, FocusChangeMask);
    XSync(floor.display, False);

    jack_status_t status;
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, &status);
    if (!client) {
        std::fprintf(stderr, "bench_floor_client: cannot open a JACK client (status 0x%x)\n",
                     unsigned(status));
        return 1;
    }
    floor.input = jack_port_register(client, "input", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client, &process, &floor);
    if (!floor.input || jack_activate(client) != 0) {
        std::fprintf(stderr, "bench_floor_client: cannot activate the JACK client\n");
        jack_client_close(client);
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    int signal = 0;
    sigwait(&terminate, &signal);
    jack_client_close(client);
    XCloseDisplay(floor.display);
    return 0;
}
