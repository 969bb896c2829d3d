// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Platform {

// Writes every byte, going on after interruptions and short writes; false on any other failure.
bool writeAll(int fd, std::span<const std::uint8_t> bytes);

// Replaces `file` so that a crash leaves its old or its new contents, never a mix or nothing: the
// bytes go to `temporary` (in the same folder), which is flushed and renamed over the file, then
// the folder is flushed so that the rename survives too. The caller keeps other writers off
// `temporary` (a lock, or uniqueTemporaryBeside). On failure the temporary is removed and the step
// that failed is described, for a log line; none on success.
std::optional<std::string> replaceFile(const std::filesystem::path& file,
                                       const std::filesystem::path& temporary,
                                       std::span<const std::uint8_t> bytes, mode_t mode);

inline std::optional<std::string> replaceFile(const std::filesystem::path& file,
                                              const std::filesystem::path& temporary, std::string_view text,
                                              mode_t mode)
{
    return replaceFile(file, temporary, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                       mode);
}

// A new empty file beside `file` that no other writer uses; none when the folder refuses one.
std::optional<std::filesystem::path> uniqueTemporaryBeside(const std::filesystem::path& file);

} // namespace Platform
