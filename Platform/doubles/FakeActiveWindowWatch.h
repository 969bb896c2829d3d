// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"

#include <utility>

namespace Doubles {

// A desktop whose active window the test sets; the handler hears it as a real watch would: the
// current window at once, then each change.
class FakeActiveWindowWatch : public Platform::ActiveWindowWatch {
public:
    void watchActiveWindow(Handler handler) override
    {
        mHandler = std::move(handler);
        if (mHandler)
            mHandler(mActive);
    }
    void activate(const Platform::ActiveWindowOwner& owner)
    {
        if (owner == mActive)
            return;
        mActive = owner;
        if (mHandler)
            mHandler(mActive);
    }

private:
    Handler mHandler;
    Platform::ActiveWindowOwner mActive;
};

} // namespace Doubles
