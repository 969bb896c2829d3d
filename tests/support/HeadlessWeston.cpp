// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HeadlessWeston.h"

namespace TestSupport {

HeadlessWeston::HeadlessWeston()
{
    start({"weston", "--backend=headless-backend.so", "--xwayland", "--idle-time=0",
           "--socket=" + socketName()});
    waitForXWayland("xserver listening on display ", std::chrono::seconds(30));
}

} // namespace TestSupport
