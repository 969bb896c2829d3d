// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/ActiveWindowWatch.h"

#include <utility>

namespace Doubles {

// An active window the test moves: the handler hears the owner at once when given, then each
// owner the test activates that differs from the last, on the test's thread.
class FakeActiveWindowWatch : public Platform::ActiveWindowWatch {
public:
    void watchActiveWindow(Handler handler) override
    {
        mHandler = std::move(handler);
        mHandler(mOwner);
    }

    void activate(const Platform::ActiveWindowOwner& owner)
    {
        if (owner == mOwner)
            return;
        mOwner = owner;
        if (mHandler)
            mHandler(mOwner);
    }

    const Platform::ActiveWindowOwner& owner() const { return mOwner; }

private:
    Handler mHandler;
    Platform::ActiveWindowOwner mOwner;
};

} // namespace Doubles
