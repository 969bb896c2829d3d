// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackStatus.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
    unsigned status;
    const char* described;
};

class JackStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(JackStatusTest, NamesEveryBitSet)
{
    EXPECT_EQ(Platform::Jack::describeStatus(static_cast<jack_status_t>(GetParam().status)),
              GetParam().described);
}

INSTANTIATE_TEST_SUITE_P(Statuses, JackStatusTest,
                         ::testing::Values(StatusCase{0x00, "no status"},
                                           StatusCase{0x11, "JackFailure | JackServerFailed"},
                                           StatusCase{0x21, "JackFailure | JackServerError"},
                                           StatusCase{0x1000, "JackClientZombie"},
                                           StatusCase{0x101, "JackFailure | JackInitFailure"},
                                           StatusCase{0x6001, "JackFailure | 0x6000"}));

} // namespace
