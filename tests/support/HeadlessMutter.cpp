// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HeadlessMutter.h"

#include <filesystem>

namespace TestSupport {

HeadlessMutter::HeadlessMutter()
{
    launch({"--headless", "--virtual-monitor", "1024x768"}, {});
}

HeadlessMutter::HeadlessMutter(const NestedOn& output)
{
    launch({"--nested"}, {{"DISPLAY", output.display}, {"MUTTER_DEBUG_DUMMY_MODE_SPECS", "1024x768"}});
}

void HeadlessMutter::launch(const std::vector<std::string>& output,
                            const std::map<std::string, std::string>& environment)
{
    std::vector<std::string> argv{"dbus-run-session", "--", "mutter", "--wayland"};
    argv.insert(argv.end(), output.begin(), output.end());
    argv.insert(argv.end(), {"--wayland-display", socketName(), "--replace"});
    start(argv, environment);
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
