// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ApplicationInUse.h"

#include "Platform/Workspace.h"

#include <algorithm>
#include <cctype>
#include <utility>

using namespace Platform;
using namespace TargetApplications;

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// A process or window of the application: GarageBand by its bundle or name, the others by their
// executables' names.
bool isNamedAs(const ApplicationInUse::Application& application, const std::string& name)
{
    if (application.isGarageBand())
        return sameIgnoringCase(name, kGarageBand);
    return std::any_of(application.target->executables.begin(), application.target->executables.end(),
                       [&](const std::string& program) { return executableIsProgram(name, program); });
}

bool isProcessOf(const ApplicationInUse::Application& application, const PlistDictionary& running)
{
    if (application.isGarageBand() &&
        stringFor(running, NSApplicationBundleIdentifier) == kGarageBandBundleID)
        return true;
    const auto name = stringFor(running, NSApplicationName);
    return name && isNamedAs(application, *name);
}

std::shared_ptr<const ApplicationInUse::Application>
resolve(const ApplicationList::ListedApplication& listed, const ApplicationList::ExtraButtons& extraButtons)
{
    auto application = std::make_shared<ApplicationInUse::Application>();
    application->name = listed.name();
    application->target = listed.target();
    for (const auto& button : extraButtons) {
        const auto chord = button.keys.find(application->name);
        application->extraKeys.push_back(chord == button.keys.end() ? std::nullopt
                                                                    : std::optional(chord->second));
    }
    return application;
}

} // namespace

void ApplicationInUse::setApplications(const ApplicationList::Applications& applications,
                                       ApplicationList::ExtraButtons extraButtons,
                                       const RunningApplications& running)
{
    mExtraButtons = std::make_shared<const ApplicationList::ExtraButtons>(std::move(extraButtons));
    std::vector<Listed> listed;
    for (const auto& entry : applications) {
        Listed next{resolve(entry, *mExtraButtons), false, {}, 0};
        const auto previous = std::find_if(mListed.begin(), mListed.end(), [&](const Listed& old) {
            return old.application->name == next.application->name;
        });
        if (previous != mListed.end())
            next.lastActive = previous->lastActive;
        findProcesses(next, running);
        listed.push_back(std::move(next));
    }
    mListed = std::move(listed);
    noteActiveWindow();
    publish();
}

void ApplicationInUse::runningApplicationsChanged(const RunningApplications& running)
{
    for (auto& listed : mListed)
        findProcesses(listed, running);
    // The active window's process may only now be known as the application's.
    noteActiveWindow();
    publish();
}

void ApplicationInUse::activeWindowChanged(const ActiveWindowOwner& owner)
{
    mActiveWindow = owner;
    noteActiveWindow();
    publish();
}

bool ApplicationInUse::mayBeListed(const PlistDictionary& application) const
{
    return std::any_of(mListed.begin(), mListed.end(),
                       [&](const Listed& listed) { return isProcessOf(*listed.application, application); });
}

std::string ApplicationInUse::listedNames() const
{
    std::string names;
    for (std::size_t i = 0; i < mListed.size(); ++i) {
        if (i > 0)
            names += i + 1 == mListed.size() ? " or " : ", ";
        names += mListed[i].application->name;
    }
    return names;
}

ApplicationInUse::ChoicePointer ApplicationInUse::choice() const
{
    std::lock_guard lock(mChoiceMutex);
    return mChoice;
}

void ApplicationInUse::findProcesses(Listed& listed, const RunningApplications& running)
{
    listed.running = false;
    listed.processes.clear();
    for (const auto& candidate : running) {
        if (!isProcessOf(*listed.application, candidate))
            continue;
        listed.running = true;
        if (const auto* pid = valueFor<std::int64_t>(candidate, NSApplicationProcessIdentifier))
            listed.processes.push_back(pid_t(*pid));
    }
}

bool ApplicationInUse::owns(const Listed& listed, const ActiveWindowOwner& owner) const
{
    if (owner.pid &&
        std::find(listed.processes.begin(), listed.processes.end(), owner.pid) != listed.processes.end())
        return true;
    return !owner.appId.empty() && isNamedAs(*listed.application, owner.appId);
}

// The active window's application is the one active most recently for as long as it is active.
void ApplicationInUse::noteActiveWindow()
{
    if (mActiveWindow.none())
        return;
    const auto owner = std::find_if(mListed.begin(), mListed.end(),
                                    [&](const Listed& listed) { return owns(listed, mActiveWindow); });
    if (owner != mListed.end())
        owner->lastActive = ++mActivations;
}

void ApplicationInUse::publish()
{
    const Listed* chosen = nullptr;
    for (const auto& listed : mListed) {
        if (!listed.running)
            continue;
        // The first that runs, unless a running one was active more recently.
        if (!chosen || listed.lastActive > chosen->lastActive)
            chosen = &listed;
    }
    auto next = std::make_shared<const Choice>(
        chosen ? Choice{chosen->application, chosen->processes, listedNames(), mExtraButtons}
               : Choice{nullptr, {}, listedNames(), mExtraButtons});
    ChoicePointer previous; // released after the lock
    std::lock_guard lock(mChoiceMutex);
    previous = std::exchange(mChoice, std::move(next));
}
