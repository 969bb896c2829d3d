// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// A picture of the main job under mutter: GarageBand and a text editor (X11 windows on mutter's
// XWayland), the editor focused, then one play message; once GarageBand has the key, mutter's
// output is saved. Headless, nothing can capture what mutter composites, so this mutter shows its
// output in a window of a private Xvfb, which is grabbed.
//
// usage: cuebolt-mutter-screenshot OUTPUT.png      (scripts/screenshot-mutter.sh runs it)
#include "HeadlessMutter.h"
#include "MainJobRig.h"
#include "X11Screen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The whole of the Xvfb screen, once two grabs in a row agree (mutter paints a moment after the
// focus moves).
void grabScreen(const std::string& display, const std::string& png)
{
    std::string last;
    for (int attempt = 0; attempt < 100; ++attempt) {
        ChildProcess grab({"env", "-u", "XAUTHORITY", "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                           CUEBOLT_WINDOW_GRAB, "0", png});
        int status = 0;
        if (!grab.waitForExit(10000, &status) || status != 0)
            throw std::runtime_error("window_grab failed on " + display);
        std::string now = contents(png);
        if (now == last)
            return;
        last = std::move(now);
    }
    throw std::runtime_error("mutter's picture did not settle");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    try {
        PrivateXServer screen;
        auto mutter = std::make_shared<HeadlessMutter>(HeadlessMutter::NestedOn{screen.display()});
        MainJobRig rig({.useMachineServers = false,
                        .windowManager = std::nullopt,
                        .privateSettings = true,
                        .jack = true,
                        .desktop = mutter});
        rig.startTarget();
        StandinTarget editor(StandinTarget::builtPath(), {"--title", "Text Editor"});
        X11Screen windows;
        const auto editorWindow = windows.viewableWindowTitled("Text Editor");
        if (!editorWindow || !windows.giveInputFocus(*editorWindow))
            throw std::runtime_error("the editor did not take the focus");
        rig.startListener();
        if (!rig.waitForListenerStart() || !rig.waitForSenderConnection())
            throw std::runtime_error("the listener did not start or connect");
        rig.sender().send({kPlay});
        const auto key = rig.nextKeyEvent();
        if (!key)
            throw std::runtime_error("GarageBand received no key");
        std::printf("GarageBand received: %s\n", key->c_str());
        grabScreen(screen.display(), argv[1]);
        std::printf("%s\n", std::filesystem::absolute(argv[1]).c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cuebolt-mutter-screenshot: %s\n", e.what());
        return 1;
    }
}
