// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ApplicationList.h"
#include "TargetApplications.h"

#include "Platform/ActiveWindowWatch.h"
#include "Platform/KeyChord.h"
#include "Platform/PropertyList.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Which of the listed applications a press goes to: the one whose window is active, else the one
// whose window was active most recently, else the first listed that runs. What it goes by is learned
// on the main thread (the desktop's active-window events, the workspace's launches and ends), and
// the answer is published whole at each change, so a press only takes it.
class ApplicationInUse {
public:
    struct Application {
        std::string name;
        // None for GarageBand, which is reached through its own keys and launch.
        std::optional<TargetApplications::Target> target;
        std::vector<std::optional<Platform::KeyChord>> extraKeys; // one per extra button

        bool isGarageBand() const { return !target; }
    };
    struct Choice {
        std::shared_ptr<const Application> application; // none: no listed application runs
        std::vector<pid_t> processes;                   // the running processes of that application
        std::string listedNames;                        // "Ardour or mpv": how a line names the list
        // The buttons beyond the six, whose keys the application carries in the same order.
        std::shared_ptr<const ApplicationList::ExtraButtons> extraButtons;
    };
    using ChoicePointer = std::shared_ptr<const Choice>;
    // One dictionary per running application, as Platform::Workspace lists them.
    using RunningApplications = std::vector<Platform::PlistDictionary>;

    // Main thread. The history of applications still listed is kept.
    void setApplications(const ApplicationList::Applications& applications,
                         ApplicationList::ExtraButtons extraButtons, const RunningApplications& running);
    void runningApplicationsChanged(const RunningApplications& running);
    void activeWindowChanged(const Platform::ActiveWindowOwner& owner);
    // Whether an application launched or ended under this name or bundle identifier may be listed.
    bool mayBeListed(const Platform::PlistDictionary& application) const;

    // Any thread.
    ChoicePointer choice() const;

private:
    struct Listed {
        std::shared_ptr<const Application> application;
        bool running = false;
        std::vector<pid_t> processes; // those whose process identifier is known
        std::uint64_t lastActive = 0; // 0: not active since it was listed
    };

    static void findProcesses(Listed& listed, const RunningApplications& running);
    bool owns(const Listed& listed, const Platform::ActiveWindowOwner& owner) const;
    std::string listedNames() const;
    void noteActiveWindow();
    void publish();

    std::vector<Listed> mListed;
    std::shared_ptr<const ApplicationList::ExtraButtons> mExtraButtons =
        std::make_shared<const ApplicationList::ExtraButtons>();
    Platform::ActiveWindowOwner mActiveWindow;
    std::uint64_t mActivations = 0;
    mutable std::mutex mChoiceMutex; // held only to swap or take the answer
    ChoicePointer mChoice = std::make_shared<const Choice>(Choice{nullptr, {}, {}, mExtraButtons});
};
