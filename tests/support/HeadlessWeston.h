// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "HeadlessCompositor.h"

namespace TestSupport {

// weston's reference compositor on its headless backend with XWayland: ready once its XWayland
// display is up and managed.
class HeadlessWeston final : public HeadlessCompositor {
public:
    HeadlessWeston();
    std::string name() const override { return "weston"; }
};

} // namespace TestSupport
