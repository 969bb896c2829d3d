// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// The application chosen to receive the keys when it is not GarageBand: read from the listener's
// domain, recognised among the running applications by executable name, keyed by keysym chords.
#include "CBController.h"

#include "Platform/Log.h"
#include "Platform/Workspace.h"

using namespace Platform;
using namespace TargetApplications;

namespace {

std::optional<std::string> nameOf(const PlistDictionary& application)
{
    return stringFor(application, NSApplicationName);
}

bool isTarget(const Target& target, const std::string& executable)
{
    for (const auto& program : target.executables)
        if (executableIsProgram(executable, program))
            return true;
    return false;
}

} // namespace

// Called by loadFromPrefs, which has synchronised the domain.
void CBController::loadTargetFromPrefs()
{
    const std::string domain = mListenerBundleID.value_or("");
    auto& preferences = mServices.preferences;
    const std::string chosen = chosenTarget(preferences, domain);

    std::shared_ptr<const Target> target;
    if (const Target* profile = profileNamed(chosen)) {
        target = std::make_shared<Target>(*profile);
    } else if (chosen == kOther) {
        const auto executable = storedString(preferences, kOtherApplicationKey, domain).value_or("");
        const auto keys = preferences.CFPreferencesCopyValue(kOtherKeysKey, domain);
        if (!executable.empty())
            target = std::make_shared<Target>(
                Target{executable, {executable}, keysFromStrings(keys ? &*keys : nullptr), {}});
    }
    if (!target && chosen != kGarageBand)
        NSLog("the stored target application \"" + chosen +
              (chosen == kOther ? "\" names no application" : "\" is not one Cuebolt knows") +
              "; the keys go to GarageBand");
    {
        std::lock_guard lock(mTargetMutex);
        mTarget = target;
    }
    setTargetProcesses(target ? runningTargetProcesses(*target) : std::vector<pid_t>());
}

CBController::TargetPointer CBController::target() const
{
    std::lock_guard lock(mTargetMutex);
    return mTarget;
}

std::string CBController::targetName() const
{
    const TargetPointer target = this->target();
    return target ? target->name : kGarageBandName;
}

bool CBController::chosenTargetRunningFlag() const
{
    return target() ? mTargetIsRunning.load(std::memory_order_relaxed)
                    : mGarageBandIsRunning.load(std::memory_order_relaxed);
}

// All of them: an application may run as several processes of one name (Hydrogen's windowless
// crash-reporting parent and its windowed child), and which one has the window is seen at the press.
std::vector<pid_t> CBController::runningTargetProcesses(const Target& target)
{
    std::vector<pid_t> processes;
    for (const auto& application : mServices.workspace.launchedApplications()) {
        const auto name = nameOf(application);
        const auto* pid = valueFor<std::int64_t>(application, NSApplicationProcessIdentifier);
        if (name && pid && isTarget(target, *name))
            processes.push_back(pid_t(*pid));
    }
    return processes;
}

void CBController::followTargetLaunch(const Notification& notification)
{
    const TargetPointer target = this->target();
    const auto name = nameOf(notification.userInfo);
    if (target && name && isTarget(*target, *name))
        setTargetProcesses(runningTargetProcesses(*target));
}

// Found on the main thread, as launches come and go, so that a key press does not scan the process
// list on the receive thread.
void CBController::setTargetProcesses(std::vector<pid_t> processes)
{
    const bool running = !processes.empty();
    {
        std::lock_guard lock(mTargetMutex);
        mTargetProcesses = std::move(processes);
    }
    mTargetIsRunning = running;
}

bool CBController::sendToChosenTarget(std::size_t function)
{
    const TargetPointer target = this->target();
    if (!target)
        return false;
    const auto& chord = target->keys[function];
    if (!chord)
        return true; // the application has no key for this function
    std::vector<pid_t> processes;
    {
        std::lock_guard lock(mTargetMutex);
        processes = mTargetProcesses;
    }
    // A key posted before the target holds the focus would be typed into whatever window has it;
    // the workspace has said why in the log.
    if (processes.empty()) { // it ended since the press was let through
        pressDropped(function, target->name, false);
        return true;
    }
    if (mServices.workspace.activateApplication(processes))
        mServices.keyEvents.postKeyChord(*chord);
    else {
        NSLog(target->name + " could not be brought forward; its key " + describeKeyChord(*chord) +
              " is not pressed");
        pressDropped(function, target->name, true);
    }
    return true;
}
