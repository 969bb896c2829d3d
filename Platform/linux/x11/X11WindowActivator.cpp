// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11WindowActivator.h"

#include "Platform/Log.h"
#include "Platform/StageStamps.h"
#include "X11WindowSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Platform {

namespace {

// Tells the window manager the request comes from a pager-like tool acting for the user, which
// window managers honour even under focus-stealing prevention.
constexpr std::uint32_t kSourceIndicationPager = 2;

constexpr std::uint32_t kTargetEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;

std::string displayName()
{
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

std::string hex(std::uint32_t window)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(window));
    return text;
}

// "process 12" or "processes 12, 13".
std::string describeProcesses(const std::vector<pid_t>& pids)
{
    std::string text = pids.size() == 1 ? "process" : "processes";
    for (std::size_t i = 0; i < pids.size(); ++i)
        text += (i == 0 ? " " : ", ") + std::to_string(pids[i]);
    return text;
}

// "window 0x1a00003 "Title"", for a person reading the log.
std::string describeWindow(xcb_connection_t* connection, const X11Atoms& atoms, std::uint32_t window)
{
    const std::string title = windowName(connection, atoms, window);
    return "window " + hex(window) + (title.empty() ? " (untitled)" : " \"" + title + "\"");
}

// Whether a focus event on a window says the keyboard focus is now inside it (true), outside it
// (false) or neither (none: pointer-root bookkeeping, or a move between the window and a child).
std::optional<bool> focusInside(std::uint8_t type, std::uint8_t detail)
{
    if (detail == XCB_NOTIFY_DETAIL_POINTER || detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
        detail == XCB_NOTIFY_DETAIL_NONE)
        return std::nullopt;
    if (type == XCB_FOCUS_IN)
        return true;
    if (detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return std::nullopt;
    return false;
}

} // namespace

void X11WindowActivator::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

X11WindowActivator::X11WindowActivator(std::chrono::milliseconds focusTimeout) : mFocusTimeout(focusTimeout)
{
    int screenNumber = 0;
    mConnection.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(mConnection.get())) {
        NSLog("cannot open the X display (DISPLAY is '" + displayName() +
              "'); windows will not be activated");
        mConnection.reset();
        return;
    }
    xcb_connection_t* connection = mConnection.get();
    mRoot = screenRoot(connection, screenNumber);
    mAtoms = std::make_unique<X11Atoms>(X11Atoms::intern(connection));
    // The window manager announces what it supports on the root.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, mRoot, XCB_CW_EVENT_MASK, &rootEvents);
    mClockWindow = xcb_generate_id(connection);
    const std::uint32_t clockEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, mClockWindow, mRoot, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &clockEvents);
    xcb_flush(connection);
}

X11WindowActivator::~X11WindowActivator() = default;

int X11WindowActivator::fileDescriptor() const
{
    return mConnection ? xcb_get_file_descriptor(mConnection.get()) : -1;
}

bool X11WindowActivator::processPendingEvents()
{
    std::lock_guard lock(mMutex);
    if (!usable())
        return false;
    handleArrivedEvents();
    mFocusChanged.notify_all();
    return usable();
}

bool X11WindowActivator::activateWindowOfProcess(pid_t pid)
{
    return activateMainWindowOfProcesses({pid});
}

bool X11WindowActivator::activateMainWindowOfProcesses(const std::vector<pid_t>& pids)
{
    std::unique_lock lock(mMutex);
    if (!usable())
        return false;
    // The main thread reads the events as they come, but it may be busy: a focus change that
    // waits unread would send the key to the window that took the focus. One non-blocking read.
    handleArrivedEvents();
    const bool watched = mTarget && std::find(pids.begin(), pids.end(), mTarget->pid) != pids.end();
    if (!watched && !watchMainWindowOfProcesses(pids)) {
        NSLog(describeProcesses(pids) + (pids.size() == 1 ? " has" : " have") +
              " no visible top-level window to activate");
        return false;
    }
    const pid_t pid = mTarget->pid;
    if (mTarget->focused)
        return true;
    requestActivation(*mTarget);
    StageStamps::mark(StageStamps::ActivationRequested);
    if (waitForFocus(lock))
        return true;
    if (mTarget)
        logFocusTimeout(*mTarget);
    else if (mConnection)
        NSLog("the window of process " + std::to_string(pid) +
              " went away before it took the keyboard focus");
    return false;
}

bool X11WindowActivator::usable()
{
    if (!mConnection)
        return false;
    if (xcb_connection_has_error(mConnection.get())) {
        NSLog("lost the connection to the X display; windows will not be activated from now on");
        mTarget.reset();
        mConnection.reset();
        mFocusChanged.notify_all();
        return false;
    }
    return true;
}

void X11WindowActivator::handleArrivedEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection.get())) {
        handleEvent(event);
        std::free(event);
    }
}

// Events that a reply of ours brought in with it wait in xcb's queue, where no socket notifier
// sees them: whoever made the request handles them.
void X11WindowActivator::handleQueuedEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(mConnection.get())) {
        handleEvent(event);
        std::free(event);
    }
}

void X11WindowActivator::handleEvent(const void* raw)
{
    const auto& event = *static_cast<const xcb_generic_event_t*>(raw);
    switch (event.response_type & 0x7F) {
    case 0: {
        const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
        NSLog("an X request about window " + hex(error.resource_id) + " failed (error " +
              std::to_string(error.error_code) + ", request " + std::to_string(error.major_code) + ")");
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (mTarget && reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == mTarget->window)
            mTarget.reset();
        break;
    case XCB_UNMAP_NOTIFY:
        // A window manager unmaps iconified windows and maps them again on activation.
        if (mTarget && reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window == mTarget->window &&
            !mWindowManagerActivates)
            forgetTarget();
        break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
        if (mTarget && focus.event == mTarget->window)
            if (const auto inside = focusInside(event.response_type & 0x7F, focus.detail)) {
                if (*inside && !mTarget->focused)
                    StageStamps::mark(StageStamps::FocusInRead);
                mTarget->focused = *inside;
            }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (property.window == mClockWindow)
            mServerTime = property.time;
        else if (property.window == mRoot && property.atom == mAtoms->netSupported)
            mSupportedStale = true;
        break;
    }
    }
}

bool X11WindowActivator::windowManagerActivates()
{
    if (mSupportedStale) {
        const auto supported = readProperty32(mConnection.get(), mRoot, mAtoms->netSupported, XCB_ATOM_ATOM);
        mWindowManagerActivates = supported && std::find(supported->begin(), supported->end(),
                                                         mAtoms->netActiveWindow) != supported->end();
        mSupportedStale = false;
    }
    return mWindowManagerActivates;
}

// Selects the window's events first, then reads its state: whatever happens to it afterwards is
// reported, and what happened before is in the state.
bool X11WindowActivator::watchMainWindowOfProcesses(const std::vector<pid_t>& pids)
{
    forgetTarget();
    xcb_connection_t* connection = mConnection.get();
    const auto found = findMainWindowOfProcesses(connection, mRoot, *mAtoms, pids);
    if (!found)
        return false;
    const auto window = std::optional(found->window);
    const pid_t pid = found->pid;
    const auto select =
        xcb_change_window_attributes_checked(connection, *window, XCB_CW_EVENT_MASK, &kTargetEvents);
    const auto attributes = takeReply(xcb_get_window_attributes_reply, connection,
                                      xcb_get_window_attributes(connection, *window));
    xcb_generic_error_t* selectError = xcb_request_check(connection, select);
    const bool selected = !selectError;
    std::free(selectError);
    if (!selected || !attributes)
        return false;
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE && !windowManagerActivates())
        return false;
    const auto focus = focusWindow();
    handleQueuedEvents(); // older than the focus just read
    mTarget = Target{pid, *window, focus && contains(*window, *focus)};
    return true;
}

std::optional<std::uint32_t> X11WindowActivator::focusWindow()
{
    const auto reply =
        takeReply(xcb_get_input_focus_reply, mConnection.get(), xcb_get_input_focus(mConnection.get()));
    return reply ? std::optional<std::uint32_t>(reply->focus) : std::nullopt;
}

bool X11WindowActivator::contains(std::uint32_t ancestor, std::uint32_t window)
{
    xcb_connection_t* connection = mConnection.get();
    while (window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT && window != mRoot) {
        if (window == ancestor)
            return true;
        const auto tree = takeReply(xcb_query_tree_reply, connection, xcb_query_tree(connection, window));
        if (!tree)
            return false;
        window = tree->parent;
    }
    return false;
}

void X11WindowActivator::forgetTarget()
{
    if (!mTarget)
        return;
    const std::uint32_t noEvents = 0;
    xcb_change_window_attributes(mConnection.get(), mTarget->window, XCB_CW_EVENT_MASK, &noEvents);
    mTarget.reset();
}

void X11WindowActivator::requestActivation(const Target& target)
{
    xcb_connection_t* connection = mConnection.get();
    if (windowManagerActivates()) {
        const auto active = readProperty32(connection, mRoot, mAtoms->netActiveWindow, XCB_ATOM_WINDOW);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target.window;
        message.type = mAtoms->netActiveWindow;
        message.data.data32[0] = kSourceIndicationPager;
        // Focus-stealing prevention compares this with the user's last input: a fresh server
        // time is never older, where "now" (0) is refused or logged as a bug by some managers.
        message.data.data32[1] = serverTime();
        message.data.data32[2] =
            active && !active->empty() ? active->front() : std::uint32_t(XCB_WINDOW_NONE);
        xcb_send_event(connection, 0, mRoot,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, target.window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, target.window, XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
}

// The server stamps the change of a property with its current time; the round trip after it
// brings the notification into the queue.
std::uint32_t X11WindowActivator::serverTime()
{
    xcb_connection_t* connection = mConnection.get();
    mServerTime.reset();
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, mClockWindow, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    focusWindow();
    handleQueuedEvents();
    return mServerTime.value_or(XCB_CURRENT_TIME);
}

// The focus events come in through processPendingEvents, on the thread that reads the socket.
bool X11WindowActivator::waitForFocus(std::unique_lock<std::mutex>& lock)
{
    const auto deadline = std::chrono::steady_clock::now() + mFocusTimeout;
    return mFocusChanged.wait_until(lock, deadline, [this] {
        if (mConnection)
            handleQueuedEvents();
        return !mTarget || mTarget->focused;
    }) && mTarget;
}

void X11WindowActivator::logFocusTimeout(const Target& target)
{
    xcb_connection_t* connection = mConnection.get();
    const auto focus = focusWindow();
    handleQueuedEvents();
    std::string holder = "no window";
    if (focus && *focus != XCB_WINDOW_NONE && *focus != XCB_INPUT_FOCUS_POINTER_ROOT)
        holder = describeWindow(connection, *mAtoms, *focus);
    NSLog(describeWindow(connection, *mAtoms, target.window) + " of process " + std::to_string(target.pid) +
          " did not take the keyboard focus within " + std::to_string(mFocusTimeout.count()) + " ms; " +
          holder + " has it, so no key goes there");
}

} // namespace Platform
