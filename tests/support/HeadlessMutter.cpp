// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HeadlessMutter.h"

#include <filesystem>

namespace TestSupport {

HeadlessMutter::HeadlessMutter()
{
    start({"dbus-run-session", "--", "mutter", "--wayland", "--headless", "--virtual-monitor", "1024x768",
           "--wayland-display", socketName(), "--replace"});
    waitForXWayland("Using public X11 display ", std::chrono::seconds(30));
}

std::map<std::string, std::string> HeadlessMutter::clientEnvironment() const
{
    auto environment = HeadlessCompositor::clientEnvironment();
    for (const auto& entry : std::filesystem::directory_iterator(runtimeDirectory()))
        if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
            environment["XAUTHORITY"] = entry.path().string();
    return environment;
}

} // namespace TestSupport
