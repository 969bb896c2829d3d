// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/LocalNotificationCenter.h"
#include "Platform/Workspace.h"

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Doubles {

// A workspace whose running applications the test sets; launches and opens are recorded.
class FakeWorkspace : public Platform::Workspace {
public:
    std::vector<Platform::PlistDictionary> launchedApplications() override;
    bool launchApplication(const std::string& appName) override;
    bool activateApplication(const std::vector<pid_t>& processIdentifiers) override;
    bool openFile(const std::string& path) override;
    bool openURL(const std::string& url) override;
    std::optional<std::string>
    absolutePathForAppBundleWithIdentifier(const std::string& bundleIdentifier) override;
    Platform::NotificationCenter& notificationCenter() override { return mCenter; }

    // Adds a running application and posts its will-launch notification. Without a pid, a chosen
    // target application's press cannot bring it forward.
    void launch(const std::string& name, const std::optional<std::string>& bundleIdentifier,
                std::optional<pid_t> pid = std::nullopt);
    // Removes the earliest launched application of that name and posts its did-terminate notification.
    void terminate(const std::string& name);

    std::vector<std::string> launchRequests() const;
    void clearLaunchRequests();
    std::vector<std::vector<pid_t>> activationRequests() const;
    // Whether launchApplication and activateApplication report the application in front (they do
    // unless told otherwise).
    void setBringsForward(bool bringsForward);
    bool canBringWindowsForward() const override { return mCanBringForward; }
    void setCanBringWindowsForward(bool can) { mCanBringForward = can; }
    std::vector<std::string> openedFiles() const;
    std::vector<std::string> openedURLs() const;
    void setAppBundlePath(const std::string& bundleIdentifier, const std::string& path);

private:
    static Platform::PlistDictionary
    describe(const std::string& name, const std::optional<std::string>& bundleId, std::optional<pid_t> pid);

    mutable std::mutex mMutex;
    std::vector<Platform::PlistDictionary> mRunning;
    std::vector<std::string> mLaunchRequests;
    std::vector<std::vector<pid_t>> mActivationRequests;
    bool mBringsForward = true;
    std::atomic<bool> mCanBringForward = true;
    std::vector<std::string> mOpenedFiles;
    std::vector<std::string> mOpenedURLs;
    std::vector<std::pair<std::string, std::string>> mAppBundlePaths;
    Platform::LocalNotificationCenter mCenter;
};

} // namespace Doubles
