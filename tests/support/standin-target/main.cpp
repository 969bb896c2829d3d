// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers

// A stand-in for the music application: one window named "GarageBand" that takes the focus and
// reports every key event it receives on stdout, one line each, with the modifier state (the X
// event's state mask: 0x1 shift, 0x4 control) held when it happened.
//   --title NAME   names the window NAME instead (another application, say)
//   --no-input     a window that never accepts the keyboard focus (WM_HINTS input false) and does
//                  not take it at start: the window manager cannot give it the focus
//   --windowless-parent  runs as two processes of one name, as Hydrogen does: a parent without
//                  windows (its crash reporter) that waits for the child with the window
//   --mixer        maps a smaller second window, "Mixer", before the main one (Hydrogen's order);
//                  keys that reach it are not reported

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long monotonicMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

struct Options {
    const char* title = "GarageBand";
    bool acceptsFocus = true;
    bool windowlessParent = false;
    bool mixer = false;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc)
            options.title = argv[++i];
        else if (std::strcmp(argv[i], "--no-input") == 0)
            options.acceptsFocus = false;
        else if (std::strcmp(argv[i], "--windowless-parent") == 0)
            options.windowlessParent = true;
        else if (std::strcmp(argv[i], "--mixer") == 0)
            options.mixer = true;
    }
    return options;
}

Window createWindow(Display* display, const Options& options, const char* title, unsigned width,
                    unsigned height, long events)
{
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width, height, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    std::string name = title;
    XStoreName(display, window, name.c_str());
    XClassHint classHint{name.data(), name.data()};
    XSetClassHint(display, window, &classHint);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = options.acceptsFocus ? True : False;
    XSetWMHints(display, window, &hints);
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSelectInput(display, window, events);
    XMapWindow(display, window);
    return window;
}

// The parent of --windowless-parent: no window; it ends the child when it is told to end, and ends
// with it.
int runWindowlessParent(pid_t child, int signals)
{
    pollfd fds[] = {{signals, POLLIN, 0}};
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return 0;
        if (poll(fds, 1, 100) > 0) {
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
            return 0;
        }
    }
}

void report(XKeyEvent& event, long long receivedUs)
{
    KeySym keysym = NoSymbol;
    char text[8];
    XLookupString(&event, text, sizeof text, &keysym, nullptr);
    const char* name = keysym != NoSymbol ? XKeysymToString(keysym) : nullptr;
    std::printf("%s keycode=%u keysym=%s state=0x%x time_us=%lld\n",
                event.type == KeyPress ? "KeyPress" : "KeyRelease", event.keycode, name ? name : "NoSymbol",
                event.state, receivedUs);
    std::fflush(stdout);
}

// Handles the queued events; false once the window is gone.
bool handleEvents(Display* display, Window window, const Options& options)
{
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        const long long receivedUs = monotonicMicroseconds();
        switch (event.type) {
        case KeyPress:
        case KeyRelease:
            report(event.xkey, receivedUs);
            break;
        case MapNotify:
            if (event.xmap.window != window)
                break;
            if (options.acceptsFocus)
                XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
            std::puts("ready");
            std::fflush(stdout);
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        case DestroyNotify:
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    // SIGTERM arrives on a descriptor, so the event loop can wait for it and the X connection alike.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigaddset(&terminate, SIGINT);
    sigprocmask(SIG_BLOCK, &terminate, nullptr);
    const int signals = signalfd(-1, &terminate, SFD_CLOEXEC);
    if (options.windowlessParent) {
        const pid_t child = fork();
        if (child > 0)
            return runWindowlessParent(child, signals);
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "standin-target: cannot open the X display '%s'\n", XDisplayName(nullptr));
        return 1;
    }
    if (options.mixer)
        createWindow(display, options, "Mixer", 160, 100, 0);
    const Window window = createWindow(display, options, options.title, 320, 200,
                                       KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XFlush(display);

    // handleEvents ends on an XPending that found nothing, having flushed and read the connection:
    // nothing waits in Xlib's queue while poll waits on the socket. An XFlush here would read
    // events into that queue (Xlib's flush does) and leave a key release unreported until the
    // next event came.
    pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {signals, POLLIN, 0}};
    while (handleEvents(display, window, options)) {
        if (poll(fds, 2, -1) < 0 || fds[1].revents)
            break;
    }
    XCloseDisplay(display);
    return 0;
}
