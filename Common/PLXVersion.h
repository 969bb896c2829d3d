// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A release's version as the web site publishes it and as a bundle carries it: numbers separated
// by dots ("1.0", "2.10.3").
class PLXVersion {
public:
    static constexpr std::size_t kMaxLength = 32;
    static constexpr std::size_t kMaxDigits = 9; // each number fits 32 bits

    // The version a text holds: one line, trimmed of white space around it (a line break after
    // it included), at most kMaxLength characters of digits and single dots, starting and ending
    // with a digit. None for anything else: a page of HTML, an empty body, "1.0 beta", "v1".
    static std::optional<PLXVersion> fromString(std::string_view text);

    // Ordered number by number; missing numbers count as 0, so "1.0" and "1.0.0" are one version.
    std::strong_ordering operator<=>(const PLXVersion& other) const = default;
    bool operator==(const PLXVersion& other) const = default;

    const std::vector<std::uint32_t>& numbers() const { return mNumbers; }

private:
    explicit PLXVersion(std::vector<std::uint32_t> numbers);

    std::vector<std::uint32_t> mNumbers; // without trailing zeros, so equal versions compare equal
};
