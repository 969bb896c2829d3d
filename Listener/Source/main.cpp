// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Linux/CurlNetwork.h"
#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/DesktopPaths.h"
#include "Platform/Linux/DisplayConnectionWatch.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/PosixLaunchServices.h"
#include "Platform/Linux/ProcFsProcessList.h"
#include "Platform/Linux/RefusingWindowActivator.h"
#include "Platform/Linux/SessionBusName.h"
#include "Platform/Linux/X11EventPump.h"
#include "Platform/Linux/X11WindowActivator.h"
#include "Platform/Linux/XTestKeyEventPoster.h"
#include "Platform/Linux/XkbKeyboardLayoutResources.h"
#include "Platform/Log.h"
#include "Platform/MIDI.h"

namespace {

std::shared_ptr<Platform::Bundle> listenerBundle()
{
    return Platform::Bundle::bundleContainingAddress(reinterpret_cast<const void*>(&listenerBundle));
}

// A second listener in the session would press every key twice: the first one to claim the
// listener's bundle identifier on the session bus keeps running, later ones step aside.
bool anotherListenerRuns(const Platform::Bundle* bundle)
{
    const auto identifier = bundle ? bundle->bundleIdentifier() : std::nullopt;
    if (!identifier || Platform::claimSessionBusName(*identifier) != Platform::BusNameClaim::HeldByAnother)
        return false;
    NSLog("another CueboltListener already runs in this session (it owns " + *identifier +
          " on the session bus); this one quits");
    return true;
}

// Says once which desktop this is and how its windows are reached.
Platform::DesktopPaths chooseDesktopPaths()
{
    const auto session = Platform::DesktopSession::detect();
    auto paths = Platform::DesktopPaths::choose(session);
    NSLog(Platform::describeDesktop(session, paths));
    return paths;
}

// The activator the desktop calls for, and the pump that reads its connection on the main thread.
struct Activation {
    explicit Activation(const Platform::DesktopPaths& paths)
    {
        switch (paths.activation) {
        case Platform::DesktopPaths::Activation::X11WindowManager: {
            auto x11 = std::make_unique<Platform::X11WindowActivator>();
            events = std::make_unique<Platform::X11EventPump>(*x11);
            activator = std::move(x11);
            break;
        }
        case Platform::DesktopPaths::Activation::None:
            activator = std::make_unique<Platform::RefusingWindowActivator>();
            break;
        }
    }
    std::unique_ptr<Platform::WindowActivator> activator;
    std::unique_ptr<Platform::X11EventPump> events; // declared last, so it goes first
};

// The real services the listener runs on, alive as long as the interface objects.
class ListenerInterface : public Platform::InterfaceObjects {
public:
    ListenerInterface(Platform::Application& application, std::shared_ptr<Platform::Bundle> bundle)
        : mDisplayWatch([&application] { application.terminate(nullptr); }),
          mWorkspace(mProcesses, mLaunchServices, *mActivation.activator),
          mMIDI(Platform::openMIDIServices()),
          mObjects(loadMainInterface(
              ListenerServices{application, mPreferences, mNotifications, mWorkspace, *mMIDI, mKeyEvents,
                               mKeyboardLayout, bundle},
              PLXWebStuffServices{mPreferences, mNotifications, mNetwork,
                                  [&application](std::function<void()> work, bool wait) {
                                      application.performOnMainThread(std::move(work), wait);
                                  },
                                  [this](const std::string& url) { return mWorkspace.openURL(url); }, bundle,
                                  ScheduleClock::system()}))
    {
    }
    // The interface objects go before their services; the checker's schedule before the controller.
    ~ListenerInterface() override
    {
        mObjects.webStuff.reset();
        mObjects.controller.reset();
    }

private:
    Platform::DisplayConnectionWatch mDisplayWatch;
    Platform::FilePreferenceStore mPreferences;
    Platform::DBusNotificationCenter mNotifications;
    Platform::ProcFsProcessList mProcesses;
    Platform::PosixLaunchServices mLaunchServices;
    Activation mActivation{chooseDesktopPaths()};
    Platform::LinuxWorkspace mWorkspace;
    std::unique_ptr<Platform::MIDIServices> mMIDI;
    Platform::XTestKeyEventPoster mKeyEvents;
    Platform::XkbKeyboardLayoutResources mKeyboardLayout;
    Platform::X11EventPump mKeyboardLayoutEvents{mKeyboardLayout};
    Platform::CurlNetwork mNetwork;
    ListenerInterfaceObjects mObjects;
};

} // namespace

int main(int argc, char** argv)
{
    return Platform::NSApplicationMain(
        argc, argv, [](Platform::Application& application) -> std::unique_ptr<Platform::InterfaceObjects> {
            auto bundle = listenerBundle();
            if (anotherListenerRuns(bundle.get()))
                return nullptr;
            return std::make_unique<ListenerInterface>(application, std::move(bundle));
        });
}
