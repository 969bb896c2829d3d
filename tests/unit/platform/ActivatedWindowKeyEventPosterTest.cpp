// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/ActivatedWindowKeyEventPoster.h"
#include "CapturingLog.h"
#include "RecordingKeyEventPoster.h"

#include <gtest/gtest.h>

using Platform::ActivatedWindowKeyEventPoster;
using Platform::KeyChord;

namespace {

struct Case {
    const char* name;
    bool nativeWindowActivated;
    bool haveNativePoster;
    int nativeEvents;
    int xEvents;
    Platform::CGError result;
};

class ActivatedWindowKeyEventPosterTest : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(ActivatedWindowKeyEventPosterTest, EachKeyGoesTheWayTheActivatedWindowTakesIt)
{
    const Case& c = GetParam();
    Doubles::RecordingKeyEventPoster native, x;
    ActivatedWindowKeyEventPoster poster(c.haveNativePoster ? &native : nullptr, x,
                                         [&] { return c.nativeWindowActivated; });
    EXPECT_EQ(poster.CGPostKeyboardEvent(' ', 49, true), c.result);
    EXPECT_EQ(poster.postKeyChord(KeyChord{KeyChord::Shift, "r"}), c.result);
    EXPECT_EQ(int(native.events().size() + native.chords().size()), c.nativeEvents);
    EXPECT_EQ(int(x.events().size() + x.chords().size()), c.xEvents);
}

INSTANTIATE_TEST_SUITE_P(Windows, ActivatedWindowKeyEventPosterTest,
                         testing::Values(Case{"XWindow", false, true, 0, 2, Platform::kCGErrorSuccess},
                                         Case{"NativeWindow", true, true, 2, 0, Platform::kCGErrorSuccess},
                                         Case{"NativeWindowWithoutVirtualKeyboard", true, false, 0, 0,
                                              Platform::kCGErrorFailure}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ActivatedWindowKeyEventPosterWithoutVirtualKeyboard, SaysOnceWhyNativeWindowsGetNoKeys)
{
    Doubles::CapturingLog log;
    Doubles::RecordingKeyEventPoster x;
    ActivatedWindowKeyEventPoster poster(nullptr, x, [] { return true; });
    for (int press = 0; press < 3; ++press)
        poster.postKeyChord(KeyChord{0, "space"});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("virtual keyboard"), std::string::npos) << log.lines()[0];
}
