// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The applications that receive the keys, read from the listener's domain, and the one in use: a
// press goes to it with its key, brought forward first.
#include "CBController.h"

#include "DefaultMappings.h"

#include "Platform/Log.h"
#include "Platform/StageStamps.h"
#include "Platform/Workspace.h"

#include <array>

using namespace Platform;

namespace {

// As the six records are logged: what the listener matches, and what it presses for whom.
std::string describe(const ApplicationList::ExtraButton& button)
{
    std::string keys;
    for (const auto& [application, chord] : button.keys)
        keys += (keys.empty() ? "" : ", ") + application + " " + describeKeyChord(chord);
    return "extra button \"" + button.name + "\" " + PlistValue(button.sysex).description() + ": " +
           (keys.empty() ? "no key" : keys);
}

} // namespace

// Called by loadFromPrefs, which has synchronised the domain.
void CBController::loadApplicationsFromPrefs()
{
    const std::string domain = mListenerBundleID.value_or("");
    auto extraButtons = ApplicationList::loadExtraButtons(mServices.preferences, domain);
    for (const auto& button : extraButtons)
        NSLog(describe(button));
    mApplicationInUse.setApplications(ApplicationList::loadApplications(mServices.preferences, domain),
                                      std::move(extraButtons), mServices.workspace.launchedApplications());
    announceChoice();
}

bool CBController::listedApplicationRuns() const
{
    return mApplicationInUse.choice()->application != nullptr;
}

void CBController::watchActiveWindow()
{
    mServices.activeWindows.watchActiveWindow(
        [&application = mServices.application](const ActiveWindowOwner& owner) {
            application.performOnMainThread(
                [owner] {
                    if (CBController* controller = liveInstance())
                        controller->activeWindowChanged(owner);
                },
                false);
        });
}

void CBController::activeWindowChanged(const ActiveWindowOwner& owner)
{
    mApplicationInUse.activeWindowChanged(owner);
    announceChoice();
}

void CBController::followListedLaunch(const Notification& notification)
{
    if (!mApplicationInUse.mayBeListed(notification.userInfo))
        return;
    mApplicationInUse.runningApplicationsChanged(mServices.workspace.launchedApplications());
    announceChoice();
}

// Said when it changes, not at each press: a line per press would flood the log of a user whose
// application is closed. What the first load finds is not said (the mappings' lines stand for it);
// a press then finding none says so once.
void CBController::announceChoice()
{
    const auto choice = mApplicationInUse.choice();
    const std::string application = choice->application ? choice->application->name : std::string();
    const bool firstLoad = !mAnnouncedApplication;
    if (mAnnouncedApplication == application)
        return;
    mAnnouncedApplication = application;
    mNothingRunsSaid = false;
    if (firstLoad)
        return;
    if (choice->application)
        NSLog("the keys go to " + application);
    else
        sayNothingRuns(*choice);
}

void CBController::sayNothingRuns(const ApplicationInUse::Choice& choice)
{
    if (!mNothingRunsSaid.exchange(true))
        NSLog("no application that receives the keys runs (" + choice.listedNames +
              "); presses do nothing until one of them starts");
}

void CBController::pressNothing(const ApplicationInUse::Choice& choice, std::size_t function)
{
    sayNothingRuns(choice);
    pressDropped(function, choice.listedNames, false);
}

void CBController::pressFunction(const ApplicationInUse::Choice& choice, std::size_t function)
{
    using Action = void (CBController::*)(const void*);
    static constexpr std::array<Action, 6> garageBandActions = {
        &CBController::sendZero,    &CBController::sendRewind, &CBController::sendStartStop,
        &CBController::sendForward, &CBController::sendLoop,   &CBController::sendRecord};

    if (!choice.application) {
        pressNothing(choice, function);
    } else if (choice.application->isGarageBand()) {
        (this->*garageBandActions[function])(this);
    } else if (const auto& chord = choice.application->target->keys[function]) {
        pressChordOrDrop(choice, *chord, function);
    } // else the application has no key for this function
}

void CBController::pressExtraButton(const ApplicationInUse::Choice& choice, std::size_t button)
{
    constexpr std::size_t kNoFunction = DefaultMappings::kFunctionLabels.size(); // "A press did nothing"
    if (!choice.application) {
        pressNothing(choice, kNoFunction);
        return;
    }
    const auto& keys = choice.application->extraKeys;
    if (button >= keys.size() || !keys[button])
        return; // nothing for this application
    pressChordOrDrop(choice, *keys[button], kNoFunction);
}

// A key posted before the application holds the focus would be typed into whatever window has it;
// the workspace has said why in the log.
void CBController::pressChordOrDrop(const ApplicationInUse::Choice& choice, const KeyChord& chord,
                                    std::size_t function)
{
    const auto& application = *choice.application;
    if (!application.isGarageBand() && choice.processes.empty()) {
        pressDropped(function, application.name, false); // no process of it is known yet
        return;
    }
    const bool inFront = application.isGarageBand()
                             ? makeGarageBandActive()
                             : mServices.workspace.activateApplication(choice.processes);
    if (!inFront) {
        NSLog(application.name + " could not be brought forward; its key " + describeKeyChord(chord) +
              " is not pressed");
        pressDropped(function, application.name, true);
        return;
    }
    StageStamps::mark(StageStamps::TargetActive);
    mServices.keyEvents.postKeyChord(chord);
}
