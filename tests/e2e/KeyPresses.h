// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "LiveKeymap.h"
#include "MainJobRig.h"

#include <gtest/gtest.h>

namespace E2E {

// The target's next two key events: press and release of the key that carries keysym on the live
// keymap.
inline void expectPressAndRelease(TestSupport::MainJobRig& rig, unsigned long keysym)
{
    const int key = TestSupport::xKeyCodeOf(keysym);
    ASSERT_NE(key, 0) << "no key carries keysym " << keysym;
    for (bool press : {true, false}) {
        const auto event = rig.nextKeyEvent();
        ASSERT_TRUE(event) << "no key event for X key " << key;
        EXPECT_EQ(TestSupport::keycodeOf(*event), key) << *event;
        EXPECT_EQ(TestSupport::isKeyPress(*event), press) << *event;
    }
}

} // namespace E2E
