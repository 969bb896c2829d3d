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
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
// Qt and libdbus are not built with ThreadSanitizer and hand data between their threads with
// futexes it cannot see: their own allocations and locks would be reported against each other.
// Only this project's code is checked here; a race in it is still reported.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
#endif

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

// The main thread adds and removes observers while other threads post: the posting path must not
// touch the observer list, and the observer that stays hears every post.
TEST_F(PostingThreadsTest, ObserversChangingOnTheMainThreadWhileOthersPost)
{
    Platform::DBusNotificationCenter center;
    std::size_t heardByTheStayingObserver = 0;
    center.addObserver(
        &heardByTheStayingObserver, [&](const Notification&) { ++heardByTheStayingObserver; }, kName,
        std::nullopt);

    constexpr std::size_t kPosts = 40;
    std::atomic<bool> postingDone = false;
    std::thread poster([&] {
        for (std::size_t i = 0; i < kPosts; ++i)
            center.postNotificationName(kName, "poster", std::nullopt, true);
        postingDone = true;
    });
    int comingAndGoing = 0;
    std::size_t changes = 0;
    while (!postingDone) {
        center.addObserver(
            &comingAndGoing, [](const Notification&) {}, kName, std::nullopt);
        QCoreApplication::processEvents();
        center.removeObserver(&comingAndGoing, std::nullopt, std::nullopt);
        ++changes;
    }
    poster.join();

    EXPECT_GT(changes, 0U);
    TestSupport::waitUntilWithEvents([&] { return heardByTheStayingObserver >= kPosts; },
                                     std::chrono::seconds(10));
    EXPECT_EQ(heardByTheStayingObserver, kPosts);
    center.removeObserver(&heardByTheStayingObserver, std::nullopt, std::nullopt);
}

} // namespace
