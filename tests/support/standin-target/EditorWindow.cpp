// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "EditorWindow.h"

#include <stdexcept>

namespace TestSupport {

EditorWindow::EditorWindow(X11Screen& screen, const std::string& title)
    : mProcess(StandinTarget::builtPath(), {"--title", title})
{
    const auto window = screen.viewableWindowTitled(title);
    if (!window)
        throw std::runtime_error("the window \"" + title + "\" did not show");
    mWindow = *window;
}

bool EditorWindow::receivedKey(int timeoutMs)
{
    return mProcess.waitForLine([](const std::string& line) { return line.rfind("Key", 0) == 0; }, timeoutMs)
        .has_value();
}

} // namespace TestSupport
