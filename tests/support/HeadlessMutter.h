// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "HeadlessCompositor.h"

namespace TestSupport {

// GNOME's compositor without seat or GPU, on a 1024x768 virtual monitor, with its own session bus
// (dbus-run-session): ready once its XWayland display is up and managed. X clients need the
// XAUTHORITY it writes into the runtime folder.
class HeadlessMutter final : public HeadlessCompositor {
public:
    HeadlessMutter();
    std::map<std::string, std::string> clientEnvironment() const override;
    std::string name() const override { return "mutter"; }
};

} // namespace TestSupport
