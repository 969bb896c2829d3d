// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Linux/ActivatedWindowKeyEventPoster.h"
#include "Platform/Linux/CurlNetwork.h"
#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/DisplayConnectionWatch.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/PosixLaunchServices.h"
#include "Platform/Linux/ProcFsProcessList.h"
#include "Platform/Linux/SessionBusName.h"
#include "Platform/Linux/VirtualKeyboardKeyEventPoster.h"
#include "Platform/Linux/WlrForeignToplevelActivator.h"
#include "Platform/Linux/X11EventPump.h"
#include "Platform/Linux/X11WindowActivator.h"
#include "Platform/Linux/XTestKeyEventPoster.h"
#include "Platform/Linux/XkbKeyboardLayoutResources.h"
#include "Platform/Log.h"
#include "Platform/MIDI.h"

#include <cstdlib>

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

// On a wlroots compositor: activation through its foreign-toplevel protocol (EWMH where no
// toplevel matches), keys to native windows through a virtual keyboard, to X windows through XTest.
struct WlrootsInput {
    WlrootsInput(std::unique_ptr<Platform::WlrForeignToplevelActivator> wlrActivator,
                 Platform::KeyEventPoster& xtest)
        : activator(std::move(wlrActivator)),
          virtualKeyboard(Platform::VirtualKeyboardKeyEventPoster::connect()),
          keyEvents(virtualKeyboard.get(), xtest, [this] { return activator->activatedNativeWindow(); })
    {
    }

    std::unique_ptr<Platform::WlrForeignToplevelActivator> activator;
    Platform::X11EventPump activatorEvents{*activator};
    std::unique_ptr<Platform::VirtualKeyboardKeyEventPoster> virtualKeyboard;
    Platform::ActivatedWindowKeyEventPoster keyEvents;
};

// None outside a Wayland session, or where the compositor does not offer foreign-toplevel
// activation: the X11 path alone serves there.
std::unique_ptr<WlrootsInput> openWlrootsInput(Platform::X11WindowActivator& x11Activator,
                                               Platform::KeyEventPoster& xtest)
{
    if (!std::getenv("WAYLAND_DISPLAY"))
        return nullptr;
    auto activator = Platform::WlrForeignToplevelActivator::connect(
        x11Activator, Platform::X11WindowActivator::kFocusTimeout);
    return activator ? std::make_unique<WlrootsInput>(std::move(activator), xtest) : nullptr;
}

// The real services the listener runs on, alive as long as the interface objects.
class ListenerInterface : public Platform::InterfaceObjects {
public:
    ListenerInterface(Platform::Application& application, std::shared_ptr<Platform::Bundle> bundle)
        : mDisplayWatch([&application] { application.terminate(nullptr); }),
          mWlroots(openWlrootsInput(mX11Activator, mXTestKeyEvents)),
          mWorkspace(mProcesses, mLaunchServices, activator()), mMIDI(Platform::openMIDIServices()),
          mObjects(loadMainInterface(
              ListenerServices{application, mPreferences, mNotifications, mWorkspace, *mMIDI, keyEvents(),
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
    Platform::WindowActivator& activator()
    {
        return mWlroots ? static_cast<Platform::WindowActivator&>(*mWlroots->activator) : mX11Activator;
    }
    Platform::KeyEventPoster& keyEvents()
    {
        return mWlroots ? static_cast<Platform::KeyEventPoster&>(mWlroots->keyEvents) : mXTestKeyEvents;
    }

    Platform::DisplayConnectionWatch mDisplayWatch;
    Platform::FilePreferenceStore mPreferences;
    Platform::DBusNotificationCenter mNotifications;
    Platform::ProcFsProcessList mProcesses;
    Platform::PosixLaunchServices mLaunchServices;
    Platform::X11WindowActivator mX11Activator;
    Platform::X11EventPump mX11ActivatorEvents{mX11Activator};
    Platform::XTestKeyEventPoster mXTestKeyEvents;
    std::unique_ptr<WlrootsInput> mWlroots;
    Platform::LinuxWorkspace mWorkspace;
    std::unique_ptr<Platform::MIDIServices> mMIDI;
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
