// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Any bytes as a published version file: a version comes out only of one short line of numbers and
// dots, reads back the same, and orders consistently with the running version.
#include "PLXVersion.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string text(const PLXVersion& version)
{
    std::string joined;
    for (const auto number : version.numbers())
        joined += (joined.empty() ? "" : ".") + std::to_string(number);
    return joined.empty() ? "0" : joined;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto version = PLXVersion::fromString(body);
    if (!version)
        return 0;
    check(body.find_first_not_of("0123456789. \t\r\n\f\v") == std::string_view::npos);
    const auto again = PLXVersion::fromString(text(*version));
    check(again && *again == *version);
    const auto running = PLXVersion::fromString("1.0");
    check((*version > *running) == (*running < *version));
    check((*version == *running) == !(*version < *running || *running < *version));
    return 0;
}
