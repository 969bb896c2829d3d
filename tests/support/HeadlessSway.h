// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "HeadlessCompositor.h"

#include <memory>
#include <string>

namespace TestSupport {

// sway on its headless backend with XWayland, for tests. sway refuses to run as root and XWayland
// takes clients of its own user only, so it runs as a throwaway user created for it (removed at
// the end, with whatever of that user still runs), and lets root's clients in. The Wayland socket
// is open to root as well. Ready once XWayland answers; stopped, with everything it started,
// when destroyed, also when a test fails.
class HeadlessSway final : public HeadlessCompositor {
public:
    struct Options {
        // What sway does with a window's own request for the focus (_NET_ACTIVE_WINDOW): its
        // default, "urgent", only marks the window.
        std::string focusOnWindowActivation = "urgent";
    };

    HeadlessSway() : HeadlessSway(Options{}) {}
    explicit HeadlessSway(const Options& options);
    ~HeadlessSway() override;

    std::string name() const override { return "sway"; }

    // Runs a sway command ("fullscreen enable"); true when sway carried it out.
    bool command(const std::string& text) const;
    // Gives the window of that title the focus, as a click into it would; true when sway did.
    bool focusWindowTitled(const std::string& title) const;
    // Writes a PNG of the screen (grim); true when it did.
    bool screenshot(const std::string& path) const;

private:
    class ThrowawayUser;

    std::unique_ptr<ThrowawayUser> mUser;
    std::string mIpcSocket;
};

} // namespace TestSupport
