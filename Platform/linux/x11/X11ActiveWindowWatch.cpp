// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11ActiveWindowWatch.h"

#include "Platform/Log.h"
#include "X11WindowSearch.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

void X11ActiveWindowWatch::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

X11ActiveWindowWatch::X11ActiveWindowWatch()
{
    int screenNumber = 0;
    mConnection.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(mConnection.get())) {
        NSLog("cannot open the X display; the active window is not followed");
        mConnection.reset();
        return;
    }
    xcb_connection_t* connection = mConnection.get();
    mRoot = screenRoot(connection, screenNumber);
    mAtoms = std::make_unique<X11Atoms>(X11Atoms::intern(connection));
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, mRoot, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(connection);
}

X11ActiveWindowWatch::~X11ActiveWindowWatch() = default;

void X11ActiveWindowWatch::watchActiveWindow(Handler handler)
{
    std::lock_guard lock(mMutex);
    mReporter.setHandler(std::move(handler));
    if (!usable()) {
        mReporter.report({});
        return;
    }
    if (!windowManagerNamesActiveWindow())
        NSLog("the window manager does not name the active window (_NET_ACTIVE_WINDOW), or none runs; "
              "the application in use is not known until one does");
    followChanges(true);
}

int X11ActiveWindowWatch::fileDescriptor() const
{
    return mConnection ? xcb_get_file_descriptor(mConnection.get()) : -1;
}

bool X11ActiveWindowWatch::processPendingEvents()
{
    std::lock_guard lock(mMutex);
    if (!usable())
        return false;
    followChanges(takeEvents(Events::Arrived));
    return usable();
}

bool X11ActiveWindowWatch::takeEvents(Events events)
{
    const auto next = events == Events::Arrived ? xcb_poll_for_event : xcb_poll_for_queued_event;
    bool changed = false;
    while (xcb_generic_event_t* event = next(mConnection.get())) {
        switch (event->response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& property = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
            changed |= property.window == mRoot && property.atom == mAtoms->netActiveWindow;
            break;
        }
        case XCB_UNMAP_NOTIFY:
            changed |= reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == mActiveWindow;
            break;
        case XCB_DESTROY_NOTIFY:
            changed |= reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == mActiveWindow;
            break;
        }
        std::free(event);
    }
    return changed;
}

bool X11ActiveWindowWatch::usable()
{
    if (!mConnection)
        return false;
    if (xcb_connection_has_error(mConnection.get())) {
        NSLog("lost the connection to the X display; the active window is not followed from now on");
        mConnection.reset();
        mReporter.report({});
        return false;
    }
    return true;
}

bool X11ActiveWindowWatch::windowManagerNamesActiveWindow()
{
    const auto supported = readProperty32(mConnection.get(), mRoot, mAtoms->netSupported, XCB_ATOM_ATOM);
    return supported &&
           std::find(supported->begin(), supported->end(), mAtoms->netActiveWindow) != supported->end();
}

// The window manager names the client window (not its frame), which carries the client's
// properties. openbox leaves the property naming the last active window after it closed, so the
// window named is watched as well: once it is unmapped or gone, no window is active.
ActiveWindowOwner X11ActiveWindowWatch::activeOwner()
{
    xcb_connection_t* connection = mConnection.get();
    const auto active = readProperty32(connection, mRoot, mAtoms->netActiveWindow, XCB_ATOM_WINDOW);
    const xcb_window_t window = active && !active->empty() ? active->front() : xcb_window_t(XCB_WINDOW_NONE);
    if (window != mActiveWindow) {
        const std::uint32_t noEvents = 0;
        const std::uint32_t structureEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        if (mActiveWindow != XCB_WINDOW_NONE)
            xcb_change_window_attributes(connection, mActiveWindow, XCB_CW_EVENT_MASK, &noEvents);
        if (window != XCB_WINDOW_NONE)
            xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &structureEvents);
        mActiveWindow = window;
    }
    if (window == XCB_WINDOW_NONE)
        return {};
    // Read after its events are selected: whatever happens to it from now on is an event.
    const auto attributes =
        takeReply(xcb_get_window_attributes_reply, connection, xcb_get_window_attributes(connection, window));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    return {windowPid(connection, *mAtoms, window).value_or(0), windowClass(connection, window).instance};
}

// Reading the owner takes round trips, and a change that came in meanwhile waits in xcb's queue,
// where no socket notifier sees it: it is followed here.
void X11ActiveWindowWatch::followChanges(bool changed)
{
    while (changed && mReporter.watched() && usable()) {
        const ActiveWindowOwner owner = activeOwner();
        changed = takeEvents(Events::Queued);
        if (!changed)
            mReporter.report(owner);
    }
}

} // namespace Platform
