// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Posting from several threads at once against a private session bus; also run under
// ThreadSanitizer (the concurrency label).
#include "QtTestSupport.h"
#include "QtWaitUntil.h"

#include "Platform/Linux/DBusNotificationCenter.h"

#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::Notification;

constexpr const char* kName = "Cuebolt prefs changed";

class PostingThreadsTest : public DBusTest::PrivateBusTest {};

// Any thread may post: the session bus connection is shared by all of them, and each post waits
// for the bus on the posting thread alone. Observers still hear every post on the main thread.
TEST_F(PostingThreadsTest, PostsFromOtherThreadsAllArriveOnTheMainThread)
{
    Platform::DBusNotificationCenter center;
    std::vector<Notification> received;
    bool allOnMainThread = true;
    center.addObserver(
        &received,
        [&](const Notification& n) {
            received.push_back(n);
            allOnMainThread &= QThread::currentThread() == qApp->thread();
        },
        kName, std::nullopt);

    constexpr std::size_t kThreads = 2;
    constexpr std::size_t kPostsEach = 20;
    std::vector<std::thread> posters;
    for (std::size_t t = 0; t < kThreads; ++t)
        posters.emplace_back([&center, t] {
            for (std::size_t i = 0; i < kPostsEach; ++i)
                center.postNotificationName(kName, "poster " + std::to_string(t), std::nullopt, true);
        });
    for (auto& poster : posters)
        poster.join();

    ASSERT_TRUE(TestSupport::waitUntilWithEvents([&] { return received.size() >= kThreads * kPostsEach; },
                                                 std::chrono::seconds(10)))
        << received.size();
    for (std::size_t t = 0; t < kThreads; ++t) {
        const std::string poster = "poster " + std::to_string(t);
        EXPECT_EQ(std::count_if(received.begin(), received.end(),
                                [&](const Notification& n) { return n.object == poster; }),
                  std::ptrdiff_t(kPostsEach))
            << poster;
    }
    EXPECT_TRUE(allOnMainThread);
    center.removeObserver(&received, std::nullopt, std::nullopt);
}

} // namespace
