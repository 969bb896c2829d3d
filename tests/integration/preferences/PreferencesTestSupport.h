// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/PropertyList.h"
#include "TemporaryDirectory.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

namespace PreferencesTest {

using TestSupport::TemporaryDirectory;

namespace fs = std::filesystem;

inline std::set<std::string> fileNames(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, const std::string& contents)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// The killed writer's blob: its bytes follow from the sequence number stored with it, so a
// half-applied write shows.
inline Platform::PlistData blobFor(std::int64_t sequence)
{
    constexpr std::size_t blobSize = 64 * 1024;
    return Platform::PlistData(blobSize, sequence % 2 ? 0xa5 : 0x5a);
}

inline fs::perms permissions(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

} // namespace PreferencesTest
