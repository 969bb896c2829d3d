// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CBRelauncherController.h"

#include "Platform/PreferencePane.h"

#include <filesystem>

using namespace Platform;

namespace {

namespace fs = std::filesystem;

std::optional<std::string> bundleIdentifierIn(const PlistDictionary& description)
{
    return stringFor(description, NSApplicationBundleIdentifier);
}

// The text after the last dot of the last path component; empty when there is none.
std::string pathExtension(const std::string& path)
{
    const std::string last = fs::path(path).filename().string();
    const auto dot = last.rfind('.');
    return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

std::string stringByDeletingLastPathComponent(const std::string& path)
{
    return fs::path(path).parent_path().string();
}

} // namespace

CBRelauncherController::CBRelauncherController(RelauncherServices services) : mServices(std::move(services))
{
}

CBRelauncherController::~CBRelauncherController()
{
    mServices.workspace.notificationCenter().removeObserver(this);
}

void CBRelauncherController::awakeFromNib()
{
    mServices.workspace.notificationCenter().addObserver(
        this,
        [this](const Notification& notification) { handleApplicationTerminatedNotification(notification); },
        NSWorkspaceDidTerminateApplicationNotification, std::nullopt);
    restartCueboltPrefsPane(this);
}

void CBRelauncherController::restartCueboltPrefsPane(const void*)
{
    if (!isSystemPrefsRunning()) {
        openCueboltPrefsPane();
        return;
    }
    // A host whose bundle cannot be found is named as it runs.
    const auto hostPath = mServices.workspace.absolutePathForAppBundleWithIdentifier(kPaneHostBundleID);
    const std::string name = hostPath ? fs::path(*hostPath).stem().string() : nameOfRunningSystemPrefs();
    const std::string format = kQuitScriptFormat;
    const auto slot = format.find("%@");
    const std::string source = format.substr(0, slot) + name + format.substr(slot + 2);
    const auto script = mServices.scripts.initWithSource(source);
    if (script->compileAndReturnError(nullptr))
        script->executeAndReturnError(nullptr);
}

bool CBRelauncherController::isSystemPrefsRunning()
{
    return runningSystemPrefs().has_value();
}

std::optional<PlistDictionary> CBRelauncherController::runningSystemPrefs()
{
    for (PlistDictionary& application : mServices.workspace.launchedApplications())
        if (bundleIdentifierIn(application) == kPaneHostBundleID)
            return std::move(application);
    return std::nullopt;
}

std::string CBRelauncherController::nameOfRunningSystemPrefs()
{
    const auto application = runningSystemPrefs();
    return application ? stringFor(*application, NSApplicationName).value_or("") : std::string();
}

void CBRelauncherController::handleApplicationTerminatedNotification(const Notification& notification)
{
    if (bundleIdentifierIn(notification.userInfo) == kPaneHostBundleID)
        openCueboltPrefsPane();
}

// The workspace returns once the host has the request, so terminating right after loses nothing.
void CBRelauncherController::openCueboltPrefsPane()
{
    if (const auto pane = pathToPrefsPane())
        mServices.workspace.openFile(*pane);
    mServices.application.terminate(this);
}

// The innermost enclosing directory whose extension is "prefPane", case included.
std::optional<std::string> CBRelauncherController::pathToPrefsPane() const
{
    std::string path = mServices.mainBundlePath;
    while (path.size() > 1 && pathExtension(path) != kPrefPaneExtension)
        path = stringByDeletingLastPathComponent(path);
    if (path.size() < 2)
        return std::nullopt;
    return path;
}
