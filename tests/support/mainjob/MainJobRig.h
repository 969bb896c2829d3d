// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

// Everything the main job needs around the built listener: a display, a JACK server and a session
// bus (private ones unless the machine's own are used), a scratch settings folder, the stand-in
// "GarageBand" application as a bundle, and a JACK client that plays System Exclusive messages.

#include "CapturedProcess.h"
#include "JackSysexSender.h"
#include "LoopbackVersionServer.h"
#include "PrivateDesktop.h"
#include "PrivatePipeWire.h"
#include "PrivateServers.h"
#include "ScopedEnvironmentVariable.h"
#include "StandinTarget.h"
#include "TemporaryDirectory.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class MainJobRig {
public:
    struct Options {
        bool useMachineServers = false; // the machine's display, JACK and bus where they answer
        // A window manager on the private display; none: windows take the focus themselves.
        std::optional<PrivateWindowManager::Kind> windowManager;
        bool privateSettings = true; // a scratch XDG_CONFIG_HOME, and no web reads beyond loopback
        bool jack = true;            // without it no JACK server answers: MIDI is the ALSA sequencer
        // How the private JACK server runs.
        JackServerSettings jackServer{};
        // A desktop the test started (a headless compositor): it replaces the private display and
        // window manager, and every process the rig or the test starts gets its environment.
        std::shared_ptr<PrivateDesktop> desktop = nullptr;
        // PipeWire's JACK graph instead of jackd (see PrivatePipeWire for what the test program needs).
        bool pipeWire = false;
    };

    explicit MainJobRig(Options options);
    MainJobRig() : MainJobRig(Options{}) {}
    ~MainJobRig();

    static std::string listenerExecutable();
    static std::string listenerBundleIdentifier() { return "com.plexwerk.cueboltlistener"; }
    static std::string listenerInputPort() { return "CBMIDI:Input port"; }
    std::filesystem::path preferencesFile() const;
    std::vector<std::string> serversStarted() const { return mStarted; }

    // The stand-in as GarageBand.app (bundle identifier "com.apple.garageband").
    StandinTarget& startTarget(const std::vector<std::string>& standinOptions = {});
    void stopTarget();
    StandinTarget* target() { return mTarget.get(); }

    // This build's listener, or another one (an earlier release's) on the same servers.
    CapturedProcess& startListener(const std::string& executable = listenerExecutable());
    CapturedProcess* listener() { return mListener.get(); }
    // Waits for "has started up.".
    bool waitForListenerStart(std::chrono::milliseconds timeout = std::chrono::seconds(15));

    // A sender client (created on first use) connected to the listener's input port.
    JackSysexSender& sender();
    void dropSender() { mSender.reset(); }
    bool waitForSenderConnection(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // The private JACK server killed with SIGKILL, as a crash would (the sender closes first), and
    // started again under its name.
    void killJackServer();
    void startJackServerAgain();
    // PipeWire stopped as a restart or a crash stops it (the sender closes first), and started again.
    void stopPipeWire(PrivatePipeWire::Stop how = PrivatePipeWire::Stop::orderly);
    void startPipeWire();

    // The next key event line of the target within timeout ("KeyPress keycode=65 ...").
    std::optional<std::string> nextKeyEvent(int timeoutMs = 5000);
    // How many presses of keycode reach the target: key events are read until `expected` presses
    // came or none comes within nextKeyEvent's time-out.
    int countKeyPresses(int keycode, int expected);

private:
    std::filesystem::path makeGarageBandBundle();
    // Ends, by process id, the listeners started besides startListener (the pane's Start button
    // launches one that is no child of ours): those whose environment names the rig's private
    // session bus, which no process of another session or test carries.
    void endListenersStartedOnTheBus();

    Options mOptions;
    TemporaryDirectory mScratch;
    ScopedEnvironment mEnvironment;
    std::unique_ptr<LoopbackProxyRoute> mWebRoute; // the listener's update check goes nowhere
    std::unique_ptr<PrivateXServer> mXServer;
    std::unique_ptr<PrivateWindowManager> mWindowManager;
    std::unique_ptr<PrivateJackServer> mJack;
    std::unique_ptr<PrivateSessionBus> mBus;
    std::unique_ptr<PrivatePipeWire> mPipeWire;
    std::vector<std::string> mStarted;
    std::unique_ptr<StandinTarget> mTarget;
    std::unique_ptr<CapturedProcess> mListener;
    std::unique_ptr<JackSysexSender> mSender;
};

// The X key code the stand-in reports for an event line, or -1.
int keycodeOf(const std::string& keyEventLine);
bool isKeyPress(const std::string& keyEventLine);
// The modifier state (X state mask) the stand-in reports for an event line, or -1.
long modifierStateOf(const std::string& keyEventLine);

} // namespace TestSupport
