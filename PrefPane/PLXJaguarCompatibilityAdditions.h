// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/TextView.h"

#include <QScrollArea>
#include <QTextCharFormat>

#include <cstdint>
#include <optional>

// The cached system version, one decimal digit per hexadecimal digit (10.3.9 is 0x1039); 0 while
// not known.
extern std::int32_t gSystemVersion;

// Asks Gestalt once; a failed query leaves 0 and is asked again next time.
std::int32_t getSystemVersion();

// Text-view and scroll-view features of 10.3 and later, used only where the system has them.
namespace PLXTextViewAdditions {
void setLinkTextAttributesIfAvailable(Platform::NSTextView& textView,
                                      std::optional<QTextCharFormat> attributes);
}
namespace PLXScrollViewAdditions {
// Autohiding scroll bars show only while the content does not fit.
void setAutohidesScrollersIfAvailable(QScrollArea& scrollView, bool autohides);
} // namespace PLXScrollViewAdditions
