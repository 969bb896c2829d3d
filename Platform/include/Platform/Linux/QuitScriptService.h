// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/AppleScript.h"
#include "Platform/Workspace.h"

#include <chrono>

namespace Platform {

// Scripts of the one form `tell application "Name" to quit`; any other source does not compile.
//
// Executing asks the running application of that name (as the workspace names it) to quit: over
// the session bus, org.freedesktop.Application.ActivateAction("quit") on its bundle identifier as
// bus name, at the object path made of that name ("/com/example/app"); when the application has
// no bundle identifier or does not answer, SIGTERM to its process. Fails when nothing of that name
// runs. Main thread only.
class QuitScriptService : public AppleScriptService {
public:
    static constexpr std::chrono::milliseconds defaultReplyTimeout{5000};

    explicit QuitScriptService(Workspace& workspace,
                               std::chrono::milliseconds replyTimeout = defaultReplyTimeout)
        : mWorkspace(workspace), mReplyTimeout(replyTimeout)
    {
    }

    std::unique_ptr<NSAppleScript> initWithSource(const std::string& source) override;

private:
    Workspace& mWorkspace;
    std::chrono::milliseconds mReplyTimeout;
};

} // namespace Platform
