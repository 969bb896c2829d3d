// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "MainInterface.h"

#include "Platform/Application.h"
#include "Platform/Bundle.h"
#include "Platform/Linux/ActivatedWindowKeyEventPoster.h"
#include "Platform/Linux/CurlNetwork.h"
#include "Platform/Linux/DBusDesktopNotifications.h"
#include "Platform/Linux/DBusNotificationCenter.h"
#include "Platform/Linux/DesktopPaths.h"
#include "Platform/Linux/DisplayConnectionWatch.h"
#include "Platform/Linux/DisplayEventPump.h"
#include "Platform/Linux/FakeInputKeyEventPoster.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Linux/PlasmaWindowActivator.h"
#include "Platform/Linux/PosixLaunchServices.h"
#include "Platform/Linux/ProcFsProcessList.h"
#include "Platform/Linux/RefusingWindowActivator.h"
#include "Platform/Linux/SessionBusName.h"
#include "Platform/Linux/UnknownActiveWindowWatch.h"
#include "Platform/Linux/VirtualKeyboardKeyEventPoster.h"
#include "Platform/Linux/WlrForeignToplevelActivator.h"
#include "Platform/Linux/X11ActiveWindowWatch.h"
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

// Says once which desktop this is and how its windows are reached.
Platform::DesktopPaths chooseDesktopPaths()
{
    const auto session = Platform::DesktopSession::detect();
    auto paths = Platform::DesktopPaths::choose(session);
    NSLog(Platform::describeDesktop(session, paths));
    return paths;
}

// The activator and key poster the desktop calls for, with the pumps that read their connections on
// the main thread. On a wlroots compositor the foreign-toplevel activator brings windows forward
// (the X11 one serves a process without a toplevel), and keys go to native windows through a
// virtual keyboard, to X windows through XTest. On KWin Plasma's window management brings native
// windows forward and its fake input types into them; X windows keep the X11 activator and XTest.
// Whichever Wayland activator is in use also says which window is active; without one, the
// window manager's _NET_ACTIVE_WINDOW does.
class DesktopInput {
public:
    explicit DesktopInput(const Platform::DesktopPaths& paths)
    {
        if (paths.activation == Platform::DesktopPaths::Activation::None) {
            mRefusing = std::make_unique<Platform::RefusingWindowActivator>();
            return;
        }
        mX11Activator = std::make_unique<Platform::X11WindowActivator>();
        mX11ActivatorEvents = std::make_unique<Platform::DisplayEventPump>(*mX11Activator);
        if (paths.activation == Platform::DesktopPaths::Activation::ForeignToplevel)
            useForeignToplevel(paths);
        else if (paths.activation == Platform::DesktopPaths::Activation::PlasmaWindowManagement)
            usePlasmaWindowManagement(paths);
        if (!mForeignToplevel && !mPlasmaWindows) {
            mX11ActiveWindows = std::make_unique<Platform::X11ActiveWindowWatch>();
            mX11ActiveWindowEvents = std::make_unique<Platform::DisplayEventPump>(*mX11ActiveWindows);
        }
    }

    Platform::WindowActivator& activator()
    {
        if (mForeignToplevel)
            return *mForeignToplevel;
        if (mPlasmaWindows)
            return *mPlasmaWindows;
        if (mX11Activator)
            return *mX11Activator;
        return *mRefusing;
    }
    // The Wayland activators list every window, XWayland ones too, with its state.
    Platform::ActiveWindowWatch& activeWindows()
    {
        if (mForeignToplevel)
            return *mForeignToplevel;
        if (mPlasmaWindows)
            return *mPlasmaWindows;
        if (mX11ActiveWindows)
            return *mX11ActiveWindows;
        return mUnknownActiveWindow;
    }
    Platform::KeyEventPoster& keyEvents()
    {
        return mRoutedKeyEvents ? static_cast<Platform::KeyEventPoster&>(*mRoutedKeyEvents) : mXTestKeyEvents;
    }

private:
    void useForeignToplevel(const Platform::DesktopPaths& paths)
    {
        mForeignToplevel = Platform::WlrForeignToplevelActivator::connect(
            *mX11Activator, Platform::X11WindowActivator::kFocusTimeout);
        if (!mForeignToplevel) {
            NSLog(
                "the compositor's foreign-toplevel manager or seat could not be bound; windows are activated "
                "through _NET_ACTIVE_WINDOW instead");
            return;
        }
        mForeignToplevelEvents = std::make_unique<Platform::DisplayEventPump>(*mForeignToplevel);
        if (paths.keys == Platform::DesktopPaths::Keys::XTestAndVirtualKeyboard)
            mNativeKeyEvents = Platform::VirtualKeyboardKeyEventPoster::connect();
        mRoutedKeyEvents = std::make_unique<Platform::ActivatedWindowKeyEventPoster>(
            mNativeKeyEvents.get(), mXTestKeyEvents,
            [this] { return mForeignToplevel->activatedNativeWindow(); });
    }

    void usePlasmaWindowManagement(const Platform::DesktopPaths& paths)
    {
        mPlasmaWindows = Platform::PlasmaWindowActivator::connect(
            *mX11Activator, Platform::X11WindowActivator::kFocusTimeout);
        if (!mPlasmaWindows) {
            NSLog("KWin's window management could not be bound; windows are activated through "
                  "_NET_ACTIVE_WINDOW instead, and native Wayland windows cannot be reached");
            return;
        }
        mPlasmaWindowEvents = std::make_unique<Platform::DisplayEventPump>(*mPlasmaWindows);
        if (paths.keys == Platform::DesktopPaths::Keys::XTestAndFakeInput)
            mNativeKeyEvents = Platform::FakeInputKeyEventPoster::connect();
        mRoutedKeyEvents = std::make_unique<Platform::ActivatedWindowKeyEventPoster>(
            mNativeKeyEvents.get(), mXTestKeyEvents,
            [this] { return mPlasmaWindows->activatedNativeWindow(); });
    }

    // Each pump is declared after what it reads, so it goes first.
    std::unique_ptr<Platform::RefusingWindowActivator> mRefusing;
    std::unique_ptr<Platform::X11WindowActivator> mX11Activator;
    std::unique_ptr<Platform::DisplayEventPump> mX11ActivatorEvents;
    std::unique_ptr<Platform::WlrForeignToplevelActivator> mForeignToplevel;
    std::unique_ptr<Platform::DisplayEventPump> mForeignToplevelEvents;
    std::unique_ptr<Platform::PlasmaWindowActivator> mPlasmaWindows;
    std::unique_ptr<Platform::DisplayEventPump> mPlasmaWindowEvents;
    std::unique_ptr<Platform::X11ActiveWindowWatch> mX11ActiveWindows;
    std::unique_ptr<Platform::DisplayEventPump> mX11ActiveWindowEvents;
    Platform::UnknownActiveWindowWatch mUnknownActiveWindow;
    Platform::XTestKeyEventPoster mXTestKeyEvents;
    std::unique_ptr<Platform::KeyEventPoster> mNativeKeyEvents; // a virtual keyboard or KWin's fake input
    std::unique_ptr<Platform::ActivatedWindowKeyEventPoster> mRoutedKeyEvents;
};

// The real services the listener runs on, alive as long as the interface objects.
class ListenerInterface : public Platform::InterfaceObjects {
public:
    ListenerInterface(Platform::Application& application, std::shared_ptr<Platform::Bundle> bundle)
        : mDisplayWatch([&application] { application.terminate(nullptr); }),
          mWorkspace(mProcesses, mLaunchServices, mDesktopInput.activator()),
          mMIDI(Platform::openMIDIServices()),
          mObjects(loadMainInterface(
              ListenerServices{application, mPreferences, mNotifications, mWorkspace, *mMIDI,
                               mDesktopInput.keyEvents(), mKeyboardLayout, bundle, mDesktopNotifications,
                               mDesktopInput.activeWindows()},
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
    DesktopInput mDesktopInput{chooseDesktopPaths()};
    Platform::LinuxWorkspace mWorkspace;
    std::unique_ptr<Platform::MIDIServices> mMIDI;
    Platform::XkbKeyboardLayoutResources mKeyboardLayout;
    Platform::DisplayEventPump mKeyboardLayoutEvents{mKeyboardLayout};
    Platform::CurlNetwork mNetwork;
    Platform::DBusDesktopNotifications mDesktopNotifications{"Cuebolt"};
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
