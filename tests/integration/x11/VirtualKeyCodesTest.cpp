// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "VirtualKeyCodes.h"

#include "LiveKeymap.h"
#include "PrivateServers.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Platform;

struct KnownKey {
    const char* name;
    std::uint16_t virtualKey;
    unsigned long keysym; // its symbol on a US layout
};

void PrintTo(const KnownKey& key, std::ostream* out)
{
    *out << key.name;
}

// The X key codes are those of a private X server's keymap (US, the server's default).
class VirtualKeyCodesKnownKey : public testing::TestWithParam<KnownKey> {
protected:
    static void SetUpTestSuite() { sServer = std::make_unique<TestSupport::PrivateXServer>(); }
    static void TearDownTestSuite() { sServer.reset(); }

    static inline std::unique_ptr<TestSupport::PrivateXServer> sServer;
};

TEST_P(VirtualKeyCodesKnownKey, MapsBothWays)
{
    const KnownKey& key = GetParam();
    const int xKeyCode = TestSupport::xKeyCodeOf(key.keysym);
    ASSERT_NE(xKeyCode, 0) << key.name;
    EXPECT_EQ(VirtualKeyCodes::xKeyCode(key.virtualKey), xKeyCode) << key.name;
    EXPECT_EQ(VirtualKeyCodes::virtualKey(std::uint8_t(xKeyCode)), key.virtualKey) << key.name;
}

INSTANTIATE_TEST_SUITE_P(
    AnsiKeys, VirtualKeyCodesKnownKey,
    testing::Values(KnownKey{"A", 0, XK_a}, KnownKey{"S", 1, XK_s}, KnownKey{"D", 2, XK_d},
                    KnownKey{"Z", 6, XK_z}, KnownKey{"X", 7, XK_x}, KnownKey{"C", 8, XK_c},
                    KnownKey{"R", 15, XK_r}, KnownKey{"Y", 16, XK_y}, KnownKey{"Digit1", 18, XK_1},
                    KnownKey{"Digit0", 29, XK_0}, KnownKey{"Return", 36, XK_Return},
                    KnownKey{"Tab", 48, XK_Tab}, KnownKey{"Space", 49, XK_space},
                    KnownKey{"Backspace", 51, XK_BackSpace}, KnownKey{"Escape", 53, XK_Escape},
                    KnownKey{"F1", 122, XK_F1}, KnownKey{"F12", 111, XK_F12}, KnownKey{"Left", 123, XK_Left},
                    KnownKey{"Right", 124, XK_Right}, KnownKey{"Down", 125, XK_Down},
                    KnownKey{"Up", 126, XK_Up}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VirtualKeyCodes, EveryMappedKeyMapsBackToItself)
{
    int mapped = 0;
    for (std::uint16_t vk = 0; vk < VirtualKeyCodes::kCount; ++vk)
        if (const auto x = VirtualKeyCodes::xKeyCode(vk)) {
            ++mapped;
            EXPECT_GE(*x, 8) << vk;
            EXPECT_EQ(VirtualKeyCodes::virtualKey(*x), vk) << "two virtual keys share X key " << int(*x);
        }
    EXPECT_GE(mapped, 100);
}

TEST(VirtualKeyCodes, UnknownCodesHaveNoCounterpart)
{
    for (std::uint16_t vk : {0x34, 0x7F, 0x80, 0xFFFF})
        EXPECT_FALSE(VirtualKeyCodes::xKeyCode(vk)) << vk;
    for (std::uint8_t x : {0, 7, 255})
        EXPECT_FALSE(VirtualKeyCodes::virtualKey(x)) << int(x);
}

} // namespace
