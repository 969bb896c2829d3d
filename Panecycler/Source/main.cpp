// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Panecycler: reopens the pane bundle that holds it once System Preferences has quit.
#include "CBRelauncherController.h"

#include "Platform/Bundle.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/PosixLaunchServices.h"
#include "Platform/Linux/ProcFsProcessList.h"
#include "Platform/Linux/QuitScriptService.h"
#include "Platform/Linux/X11WindowActivator.h"

namespace {

// Without a bundle of its own, Panecycler lies in no pane bundle and opens nothing.
std::string ownBundlePath()
{
    const auto bundle = Platform::Bundle::mainBundle();
    return bundle ? bundle->bundlePath() : std::string();
}

// The main interface file: the real services and the one controller, woken once made.
class RelauncherInterface : public Platform::InterfaceObjects {
public:
    explicit RelauncherInterface(Platform::Application& application)
        : mWorkspace(mProcesses, mLaunchServices, mActivator), mScripts(mWorkspace),
          mController(RelauncherServices{application, mWorkspace, mScripts, ownBundlePath()})
    {
        mController.awakeFromNib();
    }

private:
    Platform::ProcFsProcessList mProcesses;
    Platform::PosixLaunchServices mLaunchServices;
    Platform::X11WindowActivator mActivator;
    Platform::LinuxWorkspace mWorkspace;
    Platform::QuitScriptService mScripts;
    CBRelauncherController mController;
};

} // namespace

int main(int argc, char** argv)
{
    return Platform::NSApplicationMain(argc, argv, [](Platform::Application& application) {
        return std::make_unique<RelauncherInterface>(application);
    });
}
