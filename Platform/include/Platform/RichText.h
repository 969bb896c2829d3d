// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <QTextDocument>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Rich text (RTF) into a QTextDocument, for the subset our own resources are written in: groups,
// \b and \i (with 0 to end them), \fsN (half-points), \cfN with a \colortbl, \qc/\ql, \plain,
// \pard, \par and \line, \tab, \'hh (Windows-1252), \uN with \ucN, and the escapes \\ \{ \}.
// Font tables, \* destinations, unknown control words and numbers out of range are skipped; a font
// size above 1638 points is read as 1638.
namespace Platform::RichText {

// None, with the reason in error, when the text is not RTF or its groups do not balance.
std::unique_ptr<QTextDocument> documentFromRtf(std::string_view rtf, std::string* error = nullptr);
// Texts longer than this are not ours: a file beyond it is refused unread.
inline constexpr std::size_t kLargestFile = 1024 * 1024;

// As above for a file; also none when it cannot be read or is larger than kLargestFile.
std::unique_ptr<QTextDocument> documentWithContentsOfFile(const std::string& path,
                                                          std::string* error = nullptr);

} // namespace Platform::RichText
