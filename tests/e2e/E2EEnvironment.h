// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "CapturedProcess.h"
#include "LoopbackVersionServer.h"
#include "PrivateServers.h"
#include "ScopedEnvironmentVariable.h"
#include "TemporaryDirectory.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace E2E {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

inline const std::string kListenerExecutable = CUEBOLT_LISTENER_EXECUTABLE;
inline const std::string kListenerID = "com.plexwerk.cueboltlistener";
inline const std::string kVersion = CUEBOLT_VERSION;

// A private home for one test: its own XDG_CONFIG_HOME, removed afterwards. The listener's update
// check finds no route beyond this machine.
class ScratchHome {
public:
    const fs::path& path() const { return mFolder.path(); }
    fs::path preferencesFile(const std::string& domain) const
    {
        return path() / "config/preferences" / (domain + ".plist");
    }

private:
    TestSupport::TemporaryDirectory mFolder;
    TestSupport::ScopedEnvironmentVariable mConfigHome{"XDG_CONFIG_HOME",
                                                       (mFolder.path() / "config").string()};
    TestSupport::LoopbackProxyRoute mWebRoute{TestSupport::LoopbackProxyRoute::closedPort()};
};

inline std::unique_ptr<TestSupport::CapturedProcess> startListener()
{
    return std::make_unique<TestSupport::CapturedProcess>(std::vector<std::string>{kListenerExecutable});
}

} // namespace E2E
