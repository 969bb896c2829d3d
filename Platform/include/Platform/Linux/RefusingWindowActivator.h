// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/Linux/WindowActivator.h"

namespace Platform {

// For a desktop where nothing can bring a window forward: every activation fails at once, so no
// key is posted into whichever window has the focus. The start-up line says why, once.
class RefusingWindowActivator final : public WindowActivator {
public:
    bool activateWindowOfProcess(pid_t) override { return false; }
    bool canActivateWindows() const override { return false; }
};

} // namespace Platform
