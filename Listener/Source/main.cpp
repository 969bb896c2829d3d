// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/DisplayConnectionWatch.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/PosixLaunchServices.h"
#include "Platform/Linux/ProcFsProcessList.h"
#include "Platform/Linux/X11WindowActivator.h"
#include "Platform/Linux/XTestKeyEventPoster.h"
#include "Platform/Linux/XkbKeyboardLayoutResources.h"
#include "Platform/MIDI.h"

#include <vector>

namespace {

// The real services the listener runs on, alive as long as the interface objects.
class ListenerInterface : public Platform::InterfaceObjects {
public:
    explicit ListenerInterface(Platform::Application& application)
        : mDisplayWatch([&application] { application.terminate(nullptr); }),
          mWorkspace(mProcesses, mLaunchServices, mActivator), mMIDI(Platform::openMIDIServices()),
          mController(loadMainInterface(ListenerServices{
              application, mPreferences, mNotifications, mWorkspace, *mMIDI, mKeyEvents, mKeyboardLayout,
              Platform::Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&loadMainInterface))}))
    {
    }
    ~ListenerInterface() override { mController.reset(); } // the controller goes before its services

private:
    Platform::DisplayConnectionWatch mDisplayWatch;
    Platform::FilePreferenceStore mPreferences;
    Platform::DBusNotificationCenter mNotifications;
    Platform::ProcFsProcessList mProcesses;
    Platform::PosixLaunchServices mLaunchServices;
    Platform::X11WindowActivator mActivator;
    Platform::LinuxWorkspace mWorkspace;
    std::unique_ptr<Platform::MIDIServices> mMIDI;
    Platform::XTestKeyEventPoster mKeyEvents;
    Platform::XkbKeyboardLayoutResources mKeyboardLayout;
    std::unique_ptr<CBController> mController;
};

} // namespace

int main(int argc, char** argv)
{
    // The listener shows no window, so Qt keeps no display connection: Qt ends the process on the
    // spot when its connection breaks, whereas the display watch ends it through the normal path.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.end(), {platformOption, offscreen});
    int argumentCount = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return Platform::NSApplicationMain(
        argumentCount, arguments.data(),
        [](Platform::Application& application) { return std::make_unique<ListenerInterface>(application); });
}
