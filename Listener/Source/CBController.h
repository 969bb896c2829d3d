// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationInUse.h"
#include "DroppedPressNotices.h"
#include "ListenerServices.h"
#include "PLXWebStuffDelegate.h"
#include "TargetApplications.h"

#include "Platform/Application.h"
#include "Platform/MIDI.h"
#include "Platform/NotificationCenter.h"
#include "Platform/PropertyList.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class PLXWebStuff;
class QAbstractButton;
class QMessageBox;

// The listener's whole state: MIDI input, the loaded mappings, whether GarageBand runs, and the
// two bundle identifiers that address the notifications exchanged with the pane. One per process.
class CBController : public Platform::ApplicationDelegate, public PLXWebStuffDelegate {
public:
    using MappingList = std::shared_ptr<const Platform::PlistArray>;

    static constexpr const char* kSingleInstanceMessage = "only one instannce of CBController is allowed";
    static constexpr const char* kGarageBandName = "GarageBand";
    static constexpr const char* kGarageBandBundleID = TargetApplications::kGarageBandBundleID;

    // Raises NSException when a controller already lives in this process.
    explicit CBController(ListenerServices services);
    ~CBController() override;
    CBController(const CBController&) = delete;
    CBController& operator=(const CBController&) = delete;

    void awakeFromNib();
    // Outlet: the listener's update checker, whose delegate this controller is.
    void setWebStuff(PLXWebStuff* webStuff) { mWebStuff = webStuff; }

    // Application delegate.
    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;

    // Where the listener sits inside the pane bundle.
    std::optional<std::string> pathToPrefsPane() const;
    std::optional<std::string> bundleIdentifierOfPrefsPane() const;

    // GarageBand and the listed applications tracking (workspace notifications).
    void handleApplicationWillLaunchNotification(const Platform::Notification& notification);
    void handleApplicationDidTerminateNotification(const Platform::Notification& notification);

    // MIDI input and dispatch.
    Platform::OSStatus MIDISetup();
    void MIDITearDown();
    void MIDIConnectToSources();
    void MIDIDisconnectFromSources();
    void MIDIDisconnectFromGoneSources();
    void MIDIUpdateConnections();
    void midiReadProcWithPacketList(const Platform::MIDIPacketList* packetList, void* refCon,
                                    void* connRefCon);

    // Transport key commands.
    // True once GarageBand holds the keyboard focus: only then may a key be posted.
    bool makeGarageBandActive();
    bool garageBandIsRunning();
    void sendZero(const void* sender);
    void sendRewind(const void* sender);
    void sendStartStop(const void* sender);
    void sendForward(const void* sender);
    void sendLoop(const void* sender);
    void sendRecord(const void* sender);

    // The listed applications and the one a press goes to (CBControllerTarget.cpp).
    void loadApplicationsFromPrefs();
    // Whether any listed application (GarageBand or another) runs, as the workspace notifications tell.
    bool listedApplicationRuns() const;
    // The desktop's active window changed: the application in use may be another. Main thread.
    void activeWindowChanged(const Platform::ActiveWindowOwner& owner);

    // Mapping preferences.
    std::optional<Platform::PlistValue> prefsGetMappingsArray();
    void prefsSetMappingsArray(const Platform::PlistArray& mappings);
    void restoreDefaultMappings(const void* sender);
    void loadFromPrefs();
    bool notifyDroppedPressesFromPrefs();

    // Inter-process notifications.
    void registerForNotifications();
    void unregisterForNotifications();
    void broadcastListenerStarted();
    void broadcastListenerQuitting();
    void prefsChanged(const Platform::Notification& notification);
    void quitRequest(const Platform::Notification& notification);
    void handleVersionRequest(const Platform::Notification& notification);
    // The pane asks for the next message heard (CBControllerLearn.cpp).
    void handleLearnRequest(const Platform::Notification& notification);
    void handleLearnCancel();
    bool learningFlag() const { return mLearning.load(); }
    bool notifiesDroppedPresses() const { return mDroppedPresses.enabled(); }

    // The update checker's delegate, and the alert that announces a new version
    // (CBControllerUpdateAlert.cpp).
    StringAnswer versionString() override;
    std::optional<bool> okToCheckForUpdate(PLXWebStuff& sender) override;
    std::optional<bool> autoUpdateCheckEnabled(PLXWebStuff& sender) override;
    bool anUpdateIsAvailable(PLXWebStuff& sender) override;
    QMessageBox* showUpdateAvailableSheet();
    void dismissUpdateAvailableSheet(QAbstractButton* sender);

    // Read-only views for callers and tests.
    MappingList mappings() const;
    bool garageBandRunningFlag() const { return mGarageBandIsRunning.load(std::memory_order_relaxed); }
    bool autoUpdateCheckFlag() const { return mAutoUpdateCheck.load(); }
    const std::optional<std::string>& listenerBundleID() const { return mListenerBundleID; }
    const std::optional<std::string>& prefPaneBundleID() const { return mPrefPaneBundleID; }
    const std::vector<Platform::MIDIEndpointRef>& connectedSources() const { return mMIDISources; }

    static CBController* liveInstance() { return sCBController.load(); }

private:
    // The update schedule is started here once launching has finished.
    void startAutoUpdateSchedule();
    void postToPane(const std::string& name, const std::optional<Platform::PlistDictionary>& userInfo);
    void postKeyPress(std::size_t function, Platform::CGCharCode keyChar, Platform::CGKeyCode virtualKey);
    void postLookedUpKeyPress(std::size_t function, Platform::CGCharCode keyChar);
    void replaceMappings(MappingList mappings);
    // On the receive thread: true while learning, when the packets are the learner's to take.
    bool learnFrom(const Platform::MIDIPacketList* packetList);
    // The desktop's active-window events go to the main thread of whichever controller lives then.
    void watchActiveWindow();
    // A process of a listed application started or ended: the running list is read afresh.
    void followListedLaunch(const Platform::Notification& notification);
    // Presses for the application in use: the six functions (GarageBand's are its own actions) and
    // the extra buttons (button is the index among them).
    void pressFunction(const ApplicationInUse::Choice& choice, std::size_t function);
    void pressExtraButton(const ApplicationInUse::Choice& choice, std::size_t button);
    // Brings the application forward and posts the chord; a press that could not is dropped.
    void pressChordOrDrop(const ApplicationInUse::Choice& choice, const Platform::KeyChord& chord,
                          std::size_t function);
    // Logs which application the keys go to, or that none runs, when that changed. Main thread.
    void announceChoice();
    // No listed application runs: a line says so once until one runs again; the press does nothing.
    void sayNothingRuns(const ApplicationInUse::Choice& choice);
    void pressNothing(const ApplicationInUse::Choice& choice, std::size_t function);
    // The press of function did nothing: the application was not brought forward.
    void pressDropped(std::size_t function, const std::string& application, bool applicationRuns);

    ListenerServices mServices;
    DroppedPressNotices mDroppedPresses;
    MappingList mMappingsArray;
    mutable std::mutex mMappingsMutex; // held only to swap or take the list, never during a walk
    std::vector<Platform::MIDIEndpointRef> mMIDISources;
    Platform::MIDIClientRef mMIDIClient = 0;
    Platform::MIDIPortRef mMIDIInPort = 0;
    Platform::MIDIEndpointRef mMIDIVirtualSource = 0;
    std::optional<std::string> mListenerBundleID;
    std::optional<std::string> mPrefPaneBundleID;
    std::atomic<bool> mGarageBandIsRunning = false;
    ApplicationInUse mApplicationInUse;
    std::optional<std::string> mAnnouncedApplication; // empty: none runs; main thread
    std::atomic<bool> mNothingRunsSaid = false;
    std::atomic<bool> mAutoUpdateCheck = false;
    std::atomic<bool> mLearning = false;
    std::atomic<std::int64_t> mLearnDeadline = 0; // steady clock ticks
    PLXWebStuff* mWebStuff = nullptr;             // outlet, not owned

    static std::atomic<CBController*> sCBController;
};

// The plain callbacks handed to the MIDI services; they reach the live controller.
void readProc(const Platform::MIDIPacketList* packetList, void* readProcRefCon, void* srcConnRefCon);
void midiNotifyProc(const Platform::MIDINotification* message, void* refCon);
