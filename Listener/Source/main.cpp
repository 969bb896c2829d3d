// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Linux/CurlNetwork.h"
#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/PosixLaunchServices.h"
#include "Platform/Linux/ProcFsProcessList.h"
#include "Platform/Linux/X11WindowActivator.h"
#include "Platform/Linux/XTestKeyEventPoster.h"
#include "Platform/Linux/XkbKeyboardLayoutResources.h"
#include "Platform/MIDI.h"

namespace {

// The real services the listener runs on, alive as long as the interface objects.
class ListenerInterface : public Platform::InterfaceObjects {
public:
    explicit ListenerInterface(Platform::Application& application)
        : mWorkspace(mProcesses, mLaunchServices, mActivator), mMIDI(Platform::openMIDIServices()),
          mObjects(loadMainInterface(
              ListenerServices{application, mPreferences, mNotifications, mWorkspace, *mMIDI, mKeyEvents,
                               mKeyboardLayout, thisBundle()},
              PLXWebStuffServices{mPreferences, mNotifications, mNetwork,
                                  [&application](std::function<void()> work, bool wait) {
                                      application.performOnMainThread(std::move(work), wait);
                                  },
                                  [this](const std::string& url) { return mWorkspace.openURL(url); },
                                  thisBundle(), ScheduleClock::system()}))
    {
    }
    // The interface objects go before their services; the checker's schedule before the controller.
    ~ListenerInterface() override
    {
        mObjects.webStuff.reset();
        mObjects.controller.reset();
    }

private:
    Platform::FilePreferenceStore mPreferences;
    Platform::DBusNotificationCenter mNotifications;
    Platform::ProcFsProcessList mProcesses;
    Platform::PosixLaunchServices mLaunchServices;
    Platform::X11WindowActivator mActivator;
    Platform::LinuxWorkspace mWorkspace;
    std::unique_ptr<Platform::MIDIServices> mMIDI;
    Platform::XTestKeyEventPoster mKeyEvents;
    Platform::XkbKeyboardLayoutResources mKeyboardLayout;
    Platform::CurlNetwork mNetwork;
    ListenerInterfaceObjects mObjects;

    static std::shared_ptr<Platform::Bundle> thisBundle()
    {
        return Platform::Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&thisBundle));
    }
};

} // namespace

int main(int argc, char** argv)
{
    return Platform::NSApplicationMain(argc, argv, [](Platform::Application& application) {
        return std::make_unique<ListenerInterface>(application);
    });
}
