// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "HeadlessCompositor.h"

#include <optional>

namespace TestSupport {

// GNOME's compositor without seat or GPU, on a 1024x768 virtual monitor, with its own session bus
// (dbus-run-session): ready once its XWayland display is up and managed. X clients need the
// XAUTHORITY it writes into the runtime folder.
class HeadlessMutter final : public HeadlessCompositor {
public:
    HeadlessMutter();
    // For pictures: what mutter composites cannot be captured headless (rootless XWayland hands out
    // black), so mutter shows it in a window of that X display instead (--nested).
    struct NestedOn {
        std::string display;
    };
    explicit HeadlessMutter(const NestedOn& output);

    std::map<std::string, std::string> clientEnvironment() const override;
    std::string name() const override { return "mutter"; }

private:
    void launch(const std::vector<std::string>& output,
                const std::map<std::string, std::string>& environment);
};

} // namespace TestSupport
