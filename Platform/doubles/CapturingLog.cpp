// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CapturingLog.h"

#include <algorithm>

namespace Doubles {

CapturingLog::CapturingLog()
{
    Platform::setLogSink(this);
}
CapturingLog::~CapturingLog()
{
    Platform::setLogSink(nullptr);
}

void CapturingLog::write(std::string_view line)
{
    std::lock_guard lock(mMutex);
    mLines.emplace_back(line);
}

std::vector<std::string> CapturingLog::lines() const
{
    std::lock_guard lock(mMutex);
    return mLines;
}

bool CapturingLog::contains(std::string_view text) const
{
    std::lock_guard lock(mMutex);
    return std::any_of(mLines.begin(), mLines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

void CapturingLog::clear()
{
    std::lock_guard lock(mMutex);
    mLines.clear();
}

} // namespace Doubles
