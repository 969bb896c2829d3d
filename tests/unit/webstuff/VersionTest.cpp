// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// What the published version file may hold, and when it announces an update.
#include "PLXVersion.h"
#include "PLXWebStuff.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Numbers = std::vector<std::uint32_t>;

std::optional<Numbers> numbersOf(const std::string& text)
{
    const auto version = PLXVersion::fromString(text);
    return version ? std::optional(version->numbers()) : std::nullopt;
}

TEST(PLXVersionTest, AVersionIsOneShortLineOfNumbersAndDots)
{
    const std::pair<std::string, std::optional<Numbers>> cases[] = {
        {"1.0", Numbers{1}},
        {"1.0\n", Numbers{1}},
        {" \t2.10.3\r\n", Numbers{2, 10, 3}},
        {"1.0.0", Numbers{1}},
        {"007.1", Numbers{7, 1}},
        {"0", Numbers{}},
        {"999999999.1", Numbers{999999999, 1}},
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14", Numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"", std::nullopt},
        {" \n", std::nullopt},
        {"1.0\n1.1", std::nullopt},
        {"1..0", std::nullopt},
        {".1", std::nullopt},
        {"1.", std::nullopt},
        {"v1.0", std::nullopt},
        {"1.0 beta", std::nullopt},
        {"1,0", std::nullopt},
        {"-1", std::nullopt},
        {"1234567890", std::nullopt},                             // beyond 32 bits' worth of digits
        {"1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16", std::nullopt}, // longer than 32 characters
        {std::string("1.0\0", 4), std::nullopt},
        {"<!DOCTYPE html><html><head><title>Sign in to the network</title></head></html>", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(numbersOf(text), expected);
    }
}

TEST(PLXVersionTest, VersionsAreOrderedNumberByNumberAndMissingNumbersAreZero)
{
    const std::tuple<const char*, const char*, std::strong_ordering> cases[] = {
        {"1.1", "1.0", std::strong_ordering::greater},     {"1.10", "1.9", std::strong_ordering::greater},
        {"1.0", "1.0.0", std::strong_ordering::equal},     {"1.0.1", "1.0", std::strong_ordering::greater},
        {"0.9", "1.0", std::strong_ordering::less},        {"2", "1.99.99", std::strong_ordering::greater},
        {"1.0.0.0.1", "1", std::strong_ordering::greater},
    };
    for (const auto& [left, right, order] : cases) {
        SCOPED_TRACE(std::string(left) + " vs " + right);
        EXPECT_EQ(*PLXVersion::fromString(left) <=> *PLXVersion::fromString(right), order);
    }
}

TEST(PLXWebStuffComparison, OnlyAVersionNewerThanTheRunningOneIsAnUpdate)
{
    using Finding = PLXWebStuff::Finding;
    const std::tuple<std::optional<std::string>, std::optional<std::string>, Finding> cases[] = {
        {"1.0", "1.0", Finding::NoUpdate},
        {"1.0\n", "1.0", Finding::NoUpdate},
        {"1.0.0", "1.0", Finding::NoUpdate},
        {"0.9", "1.0", Finding::NoUpdate},
        {"1.1", "1.0", Finding::UpdateAvailable},
        {"1.0.1\n", "1.0.0", Finding::UpdateAvailable},
        {"<html><body>Not here</body></html>", "1.0", Finding::WebsiteProblem},
        {"1.1 is out!", "1.0", Finding::WebsiteProblem},
        {"", "1.0", Finding::WebsiteProblem},
        {std::nullopt, "1.0", Finding::WebsiteProblem},
        // A running version that cannot be compared: whatever is published may be newer.
        {"1.1", std::nullopt, Finding::UpdateAvailable},
        {"0.1", "unknown", Finding::UpdateAvailable},
    };
    for (const auto& [published, running, finding] : cases) {
        SCOPED_TRACE(testing::PrintToString(published) + " vs " + testing::PrintToString(running));
        EXPECT_EQ(PLXWebStuff::compareVersions(published, running), finding);
    }
}

} // namespace
