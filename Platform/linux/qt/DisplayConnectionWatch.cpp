// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/DisplayConnectionWatch.h"

#include "Platform/Log.h"

#include <QSocketNotifier>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace Platform {

namespace {

std::string displayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

} // namespace

void DisplayConnectionWatch::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

DisplayConnectionWatch::DisplayConnectionWatch(std::function<void()> onLost) : mOnLost(std::move(onLost))
{
    if (displayName().empty())
        return;
    mConnection.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(mConnection.get())) {
        NSLog("cannot open the X display '" + displayName() +
              "' to watch it; the end of the session goes unnoticed");
        mConnection.reset();
        return;
    }
    // The connection asks for no events: it becomes readable when the server closes it.
    mNotifier =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(mConnection.get()), QSocketNotifier::Read);
    QObject::connect(mNotifier.get(), &QSocketNotifier::activated, [this] { check(); });
}

DisplayConnectionWatch::~DisplayConnectionWatch() = default;

void DisplayConnectionWatch::check()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection.get()))
        std::free(event);
    if (!xcb_connection_has_error(mConnection.get()))
        return;
    mNotifier->setEnabled(false);
    NSLog("lost the connection to the X display '" + displayName() + "'; quitting");
    mOnLost();
}

} // namespace Platform
