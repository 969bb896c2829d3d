// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Bench {

// One message that reached the stand-in: when its sender's JACK cycle began and when the stand-in
// read the key press (both CLOCK_MONOTONIC microseconds).
struct Delivery {
    std::uint64_t writtenUs;
    std::uint64_t pressedUs;
};

// Pairs the stage stamps a program wrote at exit (Platform/StageStamps.h) with the deliveries timed
// from outside, each row with the delivery whose interval holds its JACK cycle stamp, and prints
// p50/p99 of each stage: from the sender's cycle to the first stamp, from each stamp to the next one
// reached, from the flush to the key press at the stand-in. Says so when there are no stamps.
void printStageBreakdown(const std::filesystem::path& stamps, const std::vector<Delivery>& deliveries);

} // namespace Bench
