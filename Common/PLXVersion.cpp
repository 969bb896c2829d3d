// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PLXVersion.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

PLXVersion::PLXVersion(std::vector<std::uint32_t> numbers) : mNumbers(std::move(numbers))
{
    while (!mNumbers.empty() && mNumbers.back() == 0)
        mNumbers.pop_back();
}

std::optional<PLXVersion> PLXVersion::fromString(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.size() > kMaxLength)
        return std::nullopt;
    std::vector<std::uint32_t> numbers;
    std::size_t position = 0;
    while (true) {
        std::uint32_t number = 0;
        std::size_t digits = 0;
        for (; position < text.size() && isDigit(text[position]); ++position, ++digits) {
            if (digits == kMaxDigits)
                return std::nullopt;
            number = number * 10 + static_cast<std::uint32_t>(text[position] - '0');
        }
        if (digits == 0)
            return std::nullopt; // a dot at the start or the end, two dots, or another character
        numbers.push_back(number);
        if (position == text.size())
            return PLXVersion(std::move(numbers));
        if (text[position] != '.')
            return std::nullopt;
        ++position;
    }
}
