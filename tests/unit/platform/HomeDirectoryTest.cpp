// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/HomeDirectory.h"

#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string passwordDatabaseHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

struct HomeCase {
    const char* name;
    std::optional<std::string> home; // $HOME; none: unset
    bool fromPasswordDatabase;
    friend void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }
};

class HomeDirectoryTest : public ::testing::TestWithParam<HomeCase> {};

TEST_P(HomeDirectoryTest, HomeWinsElseThePasswordDatabase)
{
    ASSERT_FALSE(passwordDatabaseHome().empty()) << "this user has no entry in the password database";
    TestSupport::ScopedEnvironmentVariable home("HOME", GetParam().home);
    EXPECT_EQ(Platform::NSHomeDirectory(),
              GetParam().fromPasswordDatabase ? passwordDatabaseHome() : *GetParam().home);
}

INSTANTIATE_TEST_SUITE_P(Sources, HomeDirectoryTest,
                         ::testing::Values(HomeCase{"Set", "/home/tester", false},
                                           HomeCase{"Unset", std::nullopt, true},
                                           HomeCase{"Empty", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HomeDirectory, AnotherUsersComesFromThePasswordDatabase)
{
    EXPECT_EQ(Platform::NSHomeDirectoryForUser("root"), "/root");
    EXPECT_EQ(Platform::NSHomeDirectoryForUser("no-such-user-here"), std::nullopt);
}

} // namespace
