// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// A picture of the main job under a Wayland compositor: GarageBand and a text editor (X11 windows
// on its XWayland), the editor focused, then one play message; once GarageBand has the key, the
// compositor's output is saved, twice in a row alike (it paints a moment after the focus moves).
// Headless mutter's output cannot be captured (rootless XWayland hands out black), so that mutter
// shows it in a window of a private Xvfb, which is grabbed; KWin offers no screencopy either and
// is nested the same way; sway's is read with grim.
//
// usage: cuebolt-desktop-screenshot mutter|sway|kwin OUTPUT.png    (scripts/screenshot-desktop.sh runs it)
#include "EditorWindow.h"
#include "HeadlessKWin.h"
#include "HeadlessMutter.h"
#include "HeadlessSway.h"
#include "MainJobRig.h"
#include "X11Screen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

using namespace TestSupport;

namespace {

const std::vector<std::uint8_t> kPlay = {0xF0, 0x7D, 0x03, 0xF7};

std::string contents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A compositor for the picture: how its screen is saved and how a window is given the focus.
struct PictureDesktop {
    std::unique_ptr<PrivateXServer> output; // where nested mutter shows its screen
    std::shared_ptr<PrivateDesktop> desktop;
    std::function<bool(const std::string& png)> grab;
    std::function<bool(X11Screen&, X11Screen::Window)> focus;
};

PictureDesktop pictureDesktop(const std::string& name)
{
    PictureDesktop picture;
    if (name == "mutter" || name == "kwin") {
        picture.output = std::make_unique<PrivateXServer>();
        const std::string display = picture.output->display();
        if (name == "mutter")
            picture.desktop = std::make_shared<HeadlessMutter>(HeadlessMutter::NestedOn{display});
        else
            picture.desktop = std::make_shared<HeadlessKWin>(
                HeadlessKWin::Options{.granted = {MainJobRig::listenerExecutable()}, .nestedOn = display});
        picture.grab = [display](const std::string& png) {
            ChildProcess grab({"env", "-u", "XAUTHORITY", "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                               CUEBOLT_WINDOW_GRAB, "0", png});
            int status = 0;
            return grab.waitForExit(10000, &status) && status == 0;
        };
        // KWin keeps the focus where the user put it: the editor is chosen in the taskbar.
        picture.focus = [kwin = name == "kwin"](X11Screen& screen, X11Screen::Window window) {
            return kwin ? screen.activateFromTaskbar(window) : screen.giveInputFocus(window);
        };
    } else if (name == "sway") {
        const auto sway = std::make_shared<HeadlessSway>();
        picture.desktop = sway;
        picture.grab = [sway](const std::string& png) { return sway->screenshot(png); };
        // sway gives X windows the focus itself, as after a click.
        picture.focus = [sway](X11Screen& screen, X11Screen::Window window) {
            return sway->focusWindowTitled(EditorWindow::kTitle) && screen.waitForInputFocus(window);
        };
    } else {
        throw std::invalid_argument("no desktop named " + name + " (mutter, sway or kwin)");
    }
    return picture;
}

void grabSettled(const PictureDesktop& picture, const std::string& png)
{
    std::string last;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!picture.grab(png))
            throw std::runtime_error("the screen could not be grabbed");
        std::string now = contents(png);
        if (now == last)
            return;
        last = std::move(now);
    }
    throw std::runtime_error("the picture did not settle");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s mutter|sway|kwin OUTPUT.png\n", argv[0]);
        return 2;
    }
    try {
        const PictureDesktop picture = pictureDesktop(argv[1]);
        MainJobRig rig({.useMachineServers = false,
                        .windowManager = std::nullopt,
                        .privateSettings = true,
                        .jack = true,
                        .desktop = picture.desktop});
        rig.startTarget();
        X11Screen windows;
        const EditorWindow editor(windows);
        if (!picture.focus(windows, editor.window()))
            throw std::runtime_error("the editor did not take the focus");
        rig.startListener();
        if (!rig.waitForListenerStart() || !rig.waitForSenderConnection())
            throw std::runtime_error("the listener did not start or connect");
        rig.sender().send({kPlay});
        const auto key = rig.nextKeyEvent();
        if (!key)
            throw std::runtime_error("GarageBand received no key");
        std::printf("GarageBand received: %s\n", key->c_str());
        grabSettled(picture, argv[2]);
        std::printf("%s\n", std::filesystem::absolute(argv[2]).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cuebolt-desktop-screenshot: %s\n", e.what());
        return 1;
    }
}
