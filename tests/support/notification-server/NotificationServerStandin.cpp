// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "NotificationServerStandin.h"

#include <algorithm>
#include <csignal>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

namespace {

constexpr const char* kNotifyPrefix = "Notify\t";

} // namespace

NotificationServerStandin::NotificationServerStandin()
    : mProcess(std::make_unique<CapturedProcess>(std::vector<std::string>{NOTIFICATION_SERVER_PATH}))
{
    if (!mProcess->waitForLine("ready", std::chrono::seconds(10))) {
        std::ostringstream lines;
        for (const auto& line : mProcess->lines())
            lines << "\n  " << line;
        throw std::runtime_error("the notification service stand-in did not start:" + lines.str());
    }
}

NotificationServerStandin::~NotificationServerStandin()
{
    mProcess->signal(SIGTERM);
    mProcess->waitForExit(std::chrono::seconds(10));
}

std::vector<NotificationServerStandin::Shown> NotificationServerStandin::shown() const
{
    std::vector<Shown> all;
    for (const auto& line : mProcess->lines()) {
        if (line.rfind(kNotifyPrefix, 0) != 0)
            continue;
        std::istringstream fields(line.substr(std::string(kNotifyPrefix).size()));
        Shown shown;
        std::getline(fields, shown.application, '\t');
        std::getline(fields, shown.summary, '\t');
        std::getline(fields, shown.body);
        all.push_back(std::move(shown));
    }
    return all;
}

std::vector<NotificationServerStandin::Shown>
NotificationServerStandin::waitForShown(std::size_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t from = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto index =
            mProcess->waitForLine(kNotifyPrefix, std::max(left, std::chrono::milliseconds(0)), from);
        if (!index)
            break;
        from = *index + 1;
    }
    return shown();
}

void PrintTo(const NotificationServerStandin::Shown& shown, std::ostream* os)
{
    *os << "{" << shown.application << ": \"" << shown.summary << "\" \"" << shown.body << "\"}";
}

} // namespace TestSupport
