// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "HeadlessCompositor.h"

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// KDE Plasma's compositor on a 1024x768 virtual output with its XWayland, its own session bus
// (dbus-run-session) and a home, configuration and data folder of its own in the runtime folder.
// The installed kwin_wayland carries a file capability that a container may refuse to grant at
// exec ("Operation not permitted"): then a copy (which has none) runs instead. Ready once its
// XWayland display is up and managed; it lets root's X clients in without a cookie.
class HeadlessKWin final : public HeadlessCompositor {
public:
    struct Options {
        // KWin's keyboard layout (kxkbrc), which it hands to its clients and XWayland.
        std::string layout = "us";
        // Programs KWin gives its restricted interfaces (window management, fake input), each by a
        // desktop entry naming it first in Exec=, as an installed KDE program has.
        std::vector<std::string> granted{};
        // For pictures: KWin shows its screen in a window of this X display instead of a virtual
        // framebuffer (a grab of that display shows what it composites).
        std::string nestedOn{};
    };

    HeadlessKWin() : HeadlessKWin(Options{}) {}
    explicit HeadlessKWin(const Options& options);

    std::string name() const override { return "kwin_wayland"; }

    // Why KWin cannot be started here; none when it can.
    static std::optional<std::string> unavailable();
};

} // namespace TestSupport
