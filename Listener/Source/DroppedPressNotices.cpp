// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "DroppedPressNotices.h"

#include "DefaultMappings.h"

#include <limits>

using Ticks = std::chrono::steady_clock::rep;
constexpr Ticks kNever = std::numeric_limits<Ticks>::min();

DroppedPressNotices::DroppedPressNotices(Platform::Application& application,
                                         Platform::DesktopNotifications& notifications, Clock clock)
    : mApplication(application), mNotifications(notifications), mClock(std::move(clock))
{
    for (auto& shown : mLastShown)
        shown = kNever;
}

void DroppedPressNotices::pressDropped(std::size_t function, const std::string& application, Reason reason)
{
    if (!mEnabled || !claimQuietTime(reason))
        return;
    // Composed and sent on the main thread: the press's own thread does not wait for the desktop.
    mApplication.performOnMainThread(
        [&notifications = mNotifications, function, application, reason] {
            const Text text = textFor(function, application, reason);
            notifications.notify(text.summary, text.body);
        },
        false);
}

bool DroppedPressNotices::claimQuietTime(Reason reason)
{
    auto& lastShown = mLastShown[static_cast<std::size_t>(reason)];
    const Ticks now = mClock().time_since_epoch().count();
    const Ticks quiet = std::chrono::duration_cast<std::chrono::steady_clock::duration>(kQuietTime).count();
    Ticks last = lastShown.load();
    do {
        if (last != kNever && now - last < quiet)
            return false;
    } while (!lastShown.compare_exchange_weak(last, now));
    return true;
}

DroppedPressNotices::Text DroppedPressNotices::textFor(std::size_t function, const std::string& application,
                                                       Reason reason)
{
    const std::string label = function < DefaultMappings::kFunctionLabels.size()
                                  ? DefaultMappings::kFunctionLabels[function]
                                  : "A press";
    Text text{label + " did nothing", {}};
    switch (reason) {
    case Reason::NotRunning:
        text.body = application + " is not running. Choose your music application in Cuebolt's settings.";
        break;
    case Reason::NotInFront:
        text.body = application +
                    " did not come to the front in time, so no key was sent. Bring it to the front once, or "
                    "allow it in your window manager's focus stealing prevention.";
        break;
    case Reason::CannotBringForward:
        text.body = "This desktop gives Cuebolt no way to bring " + application +
                    " to the front, so no key was sent. Use an X11 session, or a Wayland one with XWayland.";
        break;
    }
    return text;
}
