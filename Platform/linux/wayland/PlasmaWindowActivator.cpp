// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/PlasmaWindowActivator.h"

#include "Platform/Linux/X11WindowIdentities.h"
#include "Platform/Log.h"
#include "ProcessAppIds.h"
#include "WaylandConnection.h"
#include "plasma-window-management-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace Platform {

struct PlasmaWindowActivator::Window {
    org_kde_plasma_window* handle = nullptr;
    pid_t pid = 0;
    std::string appId;
    std::string title;
    bool active = false;
    bool unmapped = false;
    bool described = false; // KWin has sent all it knows about the window so far
    // Reports the window as the active one: the moment it becomes active, since the next change
    // may already wait in the same read and leave no trace of this one.
    std::function<void()> becameActive;
};

namespace {

using Window = PlasmaWindowActivator::Window;

constexpr std::uint32_t kActive = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;

std::string describe(const Window& window)
{
    return "window \"" + window.title + "\" (app_id " + window.appId + ")";
}

Window& windowOf(void* data)
{
    return *static_cast<Window*>(data);
}

void onTitle(void* data, org_kde_plasma_window*, const char* title)
{
    windowOf(data).title = title;
}
void onAppId(void* data, org_kde_plasma_window*, const char* appId)
{
    windowOf(data).appId = appId;
}
void onState(void* data, org_kde_plasma_window*, std::uint32_t flags)
{
    Window& window = windowOf(data);
    const bool wasActive = std::exchange(window.active, flags & kActive);
    if (window.active && !wasActive && window.described && !window.unmapped)
        window.becameActive();
}
void onUnmapped(void* data, org_kde_plasma_window*)
{
    windowOf(data).unmapped = true;
}
void onPid(void* data, org_kde_plasma_window*, std::uint32_t pid)
{
    windowOf(data).pid = pid_t(pid);
}
void onInitialState(void* data, org_kde_plasma_window*)
{
    windowOf(data).described = true;
}
void ignoreInt(void*, org_kde_plasma_window*, std::int32_t) {}
void ignoreString(void*, org_kde_plasma_window*, const char*) {}
void ignoreStrings(void*, org_kde_plasma_window*, const char*, const char*) {}
void ignore(void*, org_kde_plasma_window*) {}
void ignoreParent(void*, org_kde_plasma_window*, org_kde_plasma_window*) {}
void ignoreGeometry(void*, org_kde_plasma_window*, std::int32_t, std::int32_t, std::uint32_t, std::uint32_t)
{
}

const org_kde_plasma_window_listener kWindowListener = {
    .title_changed = onTitle,
    .app_id_changed = onAppId,
    .state_changed = onState,
    .virtual_desktop_changed = ignoreInt,
    .themed_icon_name_changed = ignoreString,
    .unmapped = onUnmapped,
    .initial_state = onInitialState,
    .parent_window = ignoreParent,
    .geometry = ignoreGeometry,
    .icon_changed = ignore,
    .pid_changed = onPid,
    .virtual_desktop_entered = ignoreString,
    .virtual_desktop_left = ignoreString,
    .application_menu = ignoreStrings,
    .activity_entered = ignoreString,
    .activity_left = ignoreString,
    .resource_name_changed = ignoreString,
};

void ignoreShowDesktop(void*, org_kde_plasma_window_management*, std::uint32_t) {}
void ignoreStackingOrder(void*, org_kde_plasma_window_management*, wl_array*) {}
void ignoreStackingOrderUuids(void*, org_kde_plasma_window_management*, const char*) {}

void onSyncDone(void* data, wl_callback*, std::uint32_t)
{
    *static_cast<bool*>(data) = true;
}
const wl_callback_listener kSyncListener = {onSyncDone};

void destroyWindow(org_kde_plasma_window* handle)
{
    if (org_kde_plasma_window_get_version(handle) >= ORG_KDE_PLASMA_WINDOW_DESTROY_SINCE_VERSION)
        org_kde_plasma_window_destroy(handle);
    else
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(handle));
}

} // namespace

std::unique_ptr<PlasmaWindowActivator> PlasmaWindowActivator::connect(WindowActivator& fallback,
                                                                      std::chrono::milliseconds focusTimeout)
{
    auto connection = WaylandConnection::open();
    if (!connection || !connection->offers(org_kde_plasma_window_management_interface.name))
        return nullptr;
    return std::unique_ptr<PlasmaWindowActivator>(
        new PlasmaWindowActivator(fallback, focusTimeout, std::move(connection)));
}

PlasmaWindowActivator::PlasmaWindowActivator(WindowActivator& fallback,
                                             std::chrono::milliseconds focusTimeout,
                                             std::unique_ptr<WaylandConnection> connection)
    : mFallback(fallback), mFocusTimeout(focusTimeout), mConnection(std::move(connection)),
      mX11Identities(std::make_unique<X11WindowIdentities>())
{
    static const org_kde_plasma_window_management_listener listener = {
        .show_desktop_changed = ignoreShowDesktop,
        .window = &PlasmaWindowActivator::announceWindow,
        .stacking_order_changed = ignoreStackingOrder,
        .stacking_order_uuid_changed = ignoreStackingOrderUuids,
        .window_with_uuid = &PlasmaWindowActivator::announceWindowWithUuid,
    };
    mManagement = static_cast<org_kde_plasma_window_management*>(
        mConnection->bind(org_kde_plasma_window_management_interface, 16));
    org_kde_plasma_window_management_add_listener(mManagement, &listener, this);
    // The windows that exist now, then each one's state.
    mConnection->roundtrip();
    mConnection->roundtrip();
}

PlasmaWindowActivator::~PlasmaWindowActivator()
{
    for (Window& window : mWindows)
        destroyWindow(window.handle);
    if (mManagement)
        org_kde_plasma_window_management_destroy(mManagement);
}

// KWin announces a window by its uuid to clients that know them (version 13 on), else by number.
void PlasmaWindowActivator::announceWindow(void* data, org_kde_plasma_window_management* management,
                                           std::uint32_t id)
{
    if (org_kde_plasma_window_management_get_version(management) <
        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_WINDOW_WITH_UUID_SINCE_VERSION)
        static_cast<PlasmaWindowActivator*>(data)->addWindow(
            org_kde_plasma_window_management_get_window(management, id));
}

void PlasmaWindowActivator::announceWindowWithUuid(void* data, org_kde_plasma_window_management* management,
                                                   std::uint32_t, const char* uuid)
{
    static_cast<PlasmaWindowActivator*>(data)->addWindow(
        org_kde_plasma_window_management_get_window_by_uuid(management, uuid));
}

void PlasmaWindowActivator::addWindow(org_kde_plasma_window* handle)
{
    Window& window = mWindows.emplace_back();
    window.handle = handle;
    window.becameActive = [this, &window] { mReporter.report({window.pid, window.appId}); };
    org_kde_plasma_window_add_listener(handle, &kWindowListener, &window);
}

int PlasmaWindowActivator::fileDescriptor() const
{
    return mConnection->fileDescriptor();
}

bool PlasmaWindowActivator::processPendingEvents()
{
    std::lock_guard lock(mMutex);
    if (!usable())
        return false;
    mConnection->dispatchArrived();
    reportActiveWindow();
    return usable();
}

void PlasmaWindowActivator::watchActiveWindow(Handler handler)
{
    std::lock_guard lock(mMutex);
    mReporter.setHandler(std::move(handler));
    reportActiveWindow();
}

// What is active once all events read are handled: a window that becomes active was reported as it
// did, but one that closes or loses the focus to no other window leaves none, which only the whole
// list tells (a change comes as two state changes: the window that was active, then the one that is).
void PlasmaWindowActivator::reportActiveWindow()
{
    if (!mReporter.watched())
        return;
    ActiveWindowOwner owner;
    if (mManagement)
        for (const Window& window : mWindows)
            if (window.described && window.active && !window.unmapped)
                owner = {window.pid, window.appId};
    mReporter.report(owner);
}

bool PlasmaWindowActivator::activatedNativeWindow() const
{
    std::lock_guard lock(mMutex);
    return mActivatedNative;
}

bool PlasmaWindowActivator::usable()
{
    if (!mManagement)
        return false;
    if (mConnection->broken()) {
        NSLog("lost the connection to KWin; native Wayland windows cannot be activated from now on");
        org_kde_plasma_window_management_destroy(mManagement);
        mManagement = nullptr;
        reportActiveWindow();
        return false;
    }
    return true;
}

// Only while no activation waits on one of them.
void PlasmaWindowActivator::forgetUnmappedWindows()
{
    if (mWaiting)
        return;
    mWindows.remove_if([](Window& window) {
        if (window.unmapped)
            destroyWindow(window.handle);
        return window.unmapped;
    });
}

bool PlasmaWindowActivator::activateWindowOfProcess(pid_t pid)
{
    std::unique_lock lock(mMutex);
    mActivatedNative = false;
    const auto deadline = std::chrono::steady_clock::now() + mFocusTimeout;
    // An X window is brought forward the X way, and takes its keys through XTest.
    const bool hasX11Window = mX11Identities->ofProcess(pid).has_value();
    forgetUnmappedWindows();
    Window* window = hasX11Window || !catchUp(lock, deadline) ? nullptr : find(pid);
    if (!window) {
        lock.unlock();
        return mFallback.activateWindowOfProcess(pid);
    }
    // KWin drops a request that comes while it still takes in an X window's focus change (about one
    // in twenty right after a taskbar click on an X window); asked again, it activates the window.
    const auto settled = [&] { return window->unmapped || window->active; };
    const auto halfway = std::chrono::steady_clock::now() + (deadline - std::chrono::steady_clock::now()) / 2;
    for (const auto until : {halfway, deadline}) {
        if (settled())
            break;
        org_kde_plasma_window_set_state(window->handle, kActive, kActive);
        mConnection->flush();
        waitUntil(lock, until, settled);
    }
    if (!window->active) {
        if (mManagement && !window->unmapped)
            logActivationTimeout(*window, pid);
        else
            NSLog("the window of process " + std::to_string(pid) + " went away before it became active");
        return false;
    }
    mActivatedNative = true;
    return true;
}

// The main thread may not have read what KWin said last (the focus moved elsewhere a moment ago):
// KWin answers a sync after every event it sent before it.
bool PlasmaWindowActivator::catchUp(std::unique_lock<std::mutex>& lock,
                                    std::chrono::steady_clock::time_point deadline)
{
    if (!usable())
        return false;
    bool done = false;
    wl_callback* sync = wl_display_sync(mConnection->display());
    wl_callback_add_listener(sync, &kSyncListener, &done);
    mConnection->flush();
    waitUntil(lock, deadline, [&] { return done; });
    wl_callback_destroy(sync); // before `done` goes
    return done;
}

// The process's own window; else one whose app_id names its executable.
Window* PlasmaWindowActivator::find(pid_t pid)
{
    const auto open = [](const Window& window) { return !window.unmapped; };
    for (Window& window : mWindows)
        if (open(window) && window.pid == pid)
            return &window;
    const auto names = executableNames(pid);
    for (Window& window : mWindows)
        if (open(window) && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                return appIdNames(window.appId, name);
            }))
            return &window;
    return nullptr;
}

// Reads KWin's events on this thread (the main thread may read them too) until condition holds, the
// connection is gone or the deadline passes; the windows stay while it waits.
bool PlasmaWindowActivator::waitUntil(std::unique_lock<std::mutex>& lock,
                                      std::chrono::steady_clock::time_point deadline,
                                      const std::function<bool()>& condition)
{
    ++mWaiting;
    mConnection->dispatchUntil(deadline, lock, [&] {
        reportActiveWindow();
        return !usable() || condition();
    });
    --mWaiting;
    return mManagement && condition();
}

void PlasmaWindowActivator::logActivationTimeout(const Window& window, pid_t pid) const
{
    const auto active = std::find_if(mWindows.begin(), mWindows.end(),
                                     [](const Window& other) { return other.active && !other.unmapped; });
    NSLog(describe(window) + " of process " + std::to_string(pid) + " did not become active within " +
          std::to_string(mFocusTimeout.count()) + " ms; " +
          (active == mWindows.end() ? std::string("no window") : describe(*active)) +
          " is active, so no key goes there");
}

} // namespace Platform
