// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ReplaceFile.h"
#include "TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using Platform::replaceFile;
using Platform::uniqueTemporaryBeside;

std::string contentsOf(const fs::path& file)
{
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(ReplaceFile, ReplacesTheContentsWithTheModeAndLeavesNoTemporary)
{
    TestSupport::TemporaryDirectory folder;
    const fs::path file = folder.path() / "entry.desktop";
    std::ofstream(file) << "old";
    const auto temporary = uniqueTemporaryBeside(file);
    ASSERT_TRUE(temporary);

    EXPECT_EQ(replaceFile(file, *temporary, std::string_view("new"), 0640), std::nullopt);
    EXPECT_EQ(contentsOf(file), "new");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// Whatever step fails, the old file stays as it was and no temporary is left behind.
TEST(ReplaceFile, AFailedRenameKeepsTheOldFileAndRemovesTheTemporary)
{
    TestSupport::TemporaryDirectory folder;
    const fs::path occupied = folder.path() / "occupied";
    fs::create_directories(occupied / "inside"); // a non-empty folder cannot be renamed over
    const fs::path temporary = folder.path() / "occupied.tmp";

    const auto failure = replaceFile(occupied, temporary, std::string_view("new"), 0600);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("renaming"), std::string::npos) << *failure;
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_FALSE(fs::exists(temporary));
}

TEST(ReplaceFile, TemporariesBesideTheSameFileAreDistinct)
{
    TestSupport::TemporaryDirectory folder;
    const fs::path file = folder.path() / "a.plist";
    const auto first = uniqueTemporaryBeside(file);
    const auto second = uniqueTemporaryBeside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), folder.path());
}

} // namespace
