// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Transport key commands for GarageBand: bring it forward and press the key it answers with.
#include "CBController.h"

#include "NSEvent-PLXKeyCodeAdditions.h"

#include "Platform/StageStamps.h"
#include "Platform/Workspace.h"

using namespace Platform;

namespace {

constexpr CGKeyCode kVirtualKeySpace = 49;
constexpr CGKeyCode kVirtualKeyLeftArrow = 123;
constexpr CGKeyCode kVirtualKeyRightArrow = 124;

} // namespace

bool CBController::makeGarageBandActive()
{
    return mServices.workspace.launchApplication(kGarageBandName);
}

bool CBController::garageBandIsRunning()
{
    for (const auto& application : mServices.workspace.launchedApplications())
        if (stringFor(application, NSApplicationName) == kGarageBandName)
            return true;
    return false;
}

// A key posted before GarageBand holds the focus would be typed into whatever window has it; the
// workspace has said why in the log.
void CBController::postKeyPress(std::size_t function, CGCharCode keyChar, CGKeyCode virtualKey)
{
    if (!makeGarageBandActive()) {
        pressDropped(function, kGarageBandName, garageBandRunningFlag());
        return;
    }
    StageStamps::mark(StageStamps::TargetActive);
    mServices.keyEvents.CGPostKeyboardEvent(keyChar, virtualKey, true);
    mServices.keyEvents.CGPostKeyboardEvent(keyChar, virtualKey, false);
}

// The key that types a letter depends on the layout, which may change between the two events.
void CBController::postLookedUpKeyPress(std::size_t function, CGCharCode keyChar)
{
    auto& layout = mServices.keyboardLayout;
    if (!makeGarageBandActive()) {
        pressDropped(function, kGarageBandName, garageBandRunningFlag());
        return;
    }
    StageStamps::mark(StageStamps::TargetActive);
    mServices.keyEvents.CGPostKeyboardEvent(
        keyChar, CGKeyCode(PLXKeyCodeAdditions::keyCodeForAscii(layout, std::int16_t(keyChar))), true);
    mServices.keyEvents.CGPostKeyboardEvent(
        keyChar, CGKeyCode(PLXKeyCodeAdditions::keyCodeForAscii(layout, std::int16_t(keyChar))), false);
}

void CBController::sendZero(const void*)
{
    postLookedUpKeyPress(0, 'Z');
}
void CBController::sendRewind(const void*)
{
    postKeyPress(1, 0, kVirtualKeyLeftArrow);
}
void CBController::sendStartStop(const void*)
{
    postKeyPress(2, ' ', kVirtualKeySpace);
}
void CBController::sendForward(const void*)
{
    postKeyPress(3, 0, kVirtualKeyRightArrow);
}
void CBController::sendLoop(const void*)
{
    postLookedUpKeyPress(4, 'c');
}
void CBController::sendRecord(const void*)
{
    postLookedUpKeyPress(5, 'R');
}

// The running flag and the desktop's abilities are known beforehand: telling why costs the press
// no look at the process list.
void CBController::pressDropped(std::size_t function, const std::string& application, bool applicationRuns)
{
    using Reason = DroppedPressNotices::Reason;
    const Reason reason = !applicationRuns                               ? Reason::NotRunning
                          : mServices.workspace.canBringWindowsForward() ? Reason::NotInFront
                                                                         : Reason::CannotBringForward;
    mDroppedPresses.pressDropped(function, application, reason);
}
