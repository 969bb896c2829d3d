// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"

namespace Platform {

// For a desktop where nothing says which window is active: the handler hears once that none is
// known, and nothing after.
class UnknownActiveWindowWatch final : public ActiveWindowWatch {
public:
    void watchActiveWindow(Handler handler) override { handler({}); }
};

} // namespace Platform
