// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "PLXJaguarCompatibilityAdditions.h"

#include "Platform/Gestalt.h"

std::int32_t gSystemVersion = 0;

namespace {

constexpr std::int32_t kLastBefore10_3 = 0x102F;

bool isPanther()
{
    return getSystemVersion() > kLastBefore10_3;
}

} // namespace

std::int32_t getSystemVersion()
{
    if (gSystemVersion == 0 &&
        Platform::Gestalt(Platform::gestaltSystemVersion, &gSystemVersion) != Platform::noErr)
        gSystemVersion = 0;
    return gSystemVersion;
}

namespace PLXTextViewAdditions {

void setLinkTextAttributesIfAvailable(Platform::NSTextView& textView,
                                      std::optional<QTextCharFormat> attributes)
{
    if (isPanther())
        textView.setLinkTextAttributes(std::move(attributes));
}

} // namespace PLXTextViewAdditions

namespace PLXScrollViewAdditions {

void setAutohidesScrollersIfAvailable(QScrollArea& scrollView, bool autohides)
{
    if (!isPanther())
        return;
    const Qt::ScrollBarPolicy policy = autohides ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    scrollView.setHorizontalScrollBarPolicy(policy);
    scrollView.setVerticalScrollBarPolicy(policy);
}

} // namespace PLXScrollViewAdditions
