// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/WlrForeignToplevelActivator.h"

#include "Platform/Linux/X11WindowIdentities.h"
#include "Platform/Log.h"
#include "ProcessAppIds.h"
#include "WaylandConnection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Platform {

struct WlrForeignToplevelActivator::Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string appId;
    std::string title;
    bool activated = false;
    bool closed = false;
    // The state changes since the last done event: the compositor applies them at once.
    std::optional<std::string> pendingAppId;
    std::optional<std::string> pendingTitle;
    std::optional<bool> pendingActivated;
    // Reports the toplevel as the active window: the moment it becomes active, since the next
    // change may already wait in the same read and leave no trace of this one.
    std::function<void()> becameActive;
};

struct WlrForeignToplevelActivator::Names {
    std::vector<std::string> appIds;
    std::string title;
    bool xwayland = false;
};

namespace {

using Toplevel = WlrForeignToplevelActivator::Toplevel;

std::string describe(const Toplevel& toplevel)
{
    return "window \"" + toplevel.title + "\" (app_id " + toplevel.appId + ")";
}

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title)
{
    static_cast<Toplevel*>(data)->pendingTitle = title;
}
void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId)
{
    static_cast<Toplevel*>(data)->pendingAppId = appId;
}
void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states)
{
    bool activated = false;
    for (const auto* state = static_cast<const std::uint32_t*>(states->data);
         reinterpret_cast<const char*>(state) < static_cast<const char*>(states->data) + states->size;
         ++state)
        activated |= *state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    static_cast<Toplevel*>(data)->pendingActivated = activated;
}
void onDone(void* data, zwlr_foreign_toplevel_handle_v1*)
{
    auto& toplevel = *static_cast<Toplevel*>(data);
    if (toplevel.pendingAppId)
        toplevel.appId = *std::exchange(toplevel.pendingAppId, std::nullopt);
    if (toplevel.pendingTitle)
        toplevel.title = *std::exchange(toplevel.pendingTitle, std::nullopt);
    const bool wasActivated = toplevel.activated;
    if (toplevel.pendingActivated)
        toplevel.activated = *std::exchange(toplevel.pendingActivated, std::nullopt);
    if (toplevel.activated && !wasActivated && !toplevel.closed)
        toplevel.becameActive();
}
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*)
{
    static_cast<Toplevel*>(data)->closed = true;
}
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

const zwlr_foreign_toplevel_handle_v1_listener kToplevelListener = {
    onTitle, onAppId, onOutputEnter, onOutputLeave, onState, onDone, onClosed, onParent,
};

} // namespace

std::unique_ptr<WlrForeignToplevelActivator>
WlrForeignToplevelActivator::connect(WindowActivator& fallback, std::chrono::milliseconds focusTimeout)
{
    auto connection = WaylandConnection::open();
    if (!connection || !connection->offers(zwlr_foreign_toplevel_manager_v1_interface.name) ||
        !connection->offers(wl_seat_interface.name))
        return nullptr;
    return std::unique_ptr<WlrForeignToplevelActivator>(
        new WlrForeignToplevelActivator(fallback, focusTimeout, std::move(connection)));
}

WlrForeignToplevelActivator::WlrForeignToplevelActivator(WindowActivator& fallback,
                                                         std::chrono::milliseconds focusTimeout,
                                                         std::unique_ptr<WaylandConnection> connection)
    : mFallback(fallback), mFocusTimeout(focusTimeout), mConnection(std::move(connection)),
      mX11Identities(std::make_unique<X11WindowIdentities>())
{
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        &WlrForeignToplevelActivator::addToplevel, &WlrForeignToplevelActivator::finished};
    mSeat = static_cast<wl_seat*>(mConnection->bind(wl_seat_interface, 1));
    mManager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        mConnection->bind(zwlr_foreign_toplevel_manager_v1_interface, 3));
    zwlr_foreign_toplevel_manager_v1_add_listener(mManager, &listener, this);
    // The toplevels that exist now, each with its first state.
    mConnection->roundtrip();
    mConnection->roundtrip();
}

WlrForeignToplevelActivator::~WlrForeignToplevelActivator()
{
    for (Toplevel& toplevel : mToplevels)
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    if (mManager)
        zwlr_foreign_toplevel_manager_v1_destroy(mManager);
    wl_seat_destroy(mSeat);
}

void WlrForeignToplevelActivator::addToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                              zwlr_foreign_toplevel_handle_v1* handle)
{
    auto* self = static_cast<WlrForeignToplevelActivator*>(data);
    Toplevel& toplevel = self->mToplevels.emplace_back();
    toplevel.handle = handle;
    toplevel.becameActive = [self, &toplevel] { self->mReporter.report({0, toplevel.appId}); };
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, &toplevel);
}

void WlrForeignToplevelActivator::finished(void* data, zwlr_foreign_toplevel_manager_v1*)
{
    auto* self = static_cast<WlrForeignToplevelActivator*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self->mManager);
    self->mManager = nullptr;
}

int WlrForeignToplevelActivator::fileDescriptor() const
{
    return mConnection->fileDescriptor();
}

bool WlrForeignToplevelActivator::processPendingEvents()
{
    std::lock_guard lock(mMutex);
    if (!usable())
        return false;
    dispatchArrived();
    return usable();
}

void WlrForeignToplevelActivator::dispatchArrived()
{
    mConnection->dispatchArrived();
    reportActiveWindow();
}

void WlrForeignToplevelActivator::watchActiveWindow(Handler handler)
{
    std::lock_guard lock(mMutex);
    mReporter.setHandler(std::move(handler));
    reportActiveWindow();
}

// What is active once all events read are handled: a toplevel that becomes active was reported as it
// did, but one that closes or loses the focus to no other leaves none, which only the whole list tells
// (a change comes as the state of the one that was, then of the one that is, each with its done).
void WlrForeignToplevelActivator::reportActiveWindow()
{
    if (!mReporter.watched())
        return;
    ActiveWindowOwner owner;
    if (mManager)
        for (const Toplevel& toplevel : mToplevels)
            if (toplevel.activated && !toplevel.closed)
                owner = {0, toplevel.appId};
    mReporter.report(owner);
}

bool WlrForeignToplevelActivator::activatedNativeWindow() const
{
    std::lock_guard lock(mMutex);
    return mActivatedNative;
}

bool WlrForeignToplevelActivator::usable()
{
    if (!mManager)
        return false;
    if (mConnection->broken()) {
        NSLog("lost the connection to the Wayland compositor; windows are activated through X11 from now on");
        zwlr_foreign_toplevel_manager_v1_destroy(mManager);
        mManager = nullptr;
        reportActiveWindow();
        return false;
    }
    return true;
}

// Only while no activation waits on one of them.
void WlrForeignToplevelActivator::forgetClosedToplevels()
{
    if (mWaiting)
        return;
    mToplevels.remove_if([](Toplevel& toplevel) {
        if (toplevel.closed)
            zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
        return toplevel.closed;
    });
}

bool WlrForeignToplevelActivator::activateWindowOfProcess(pid_t pid)
{
    return activateMainWindowOfProcesses({pid});
}

bool WlrForeignToplevelActivator::activateMainWindowOfProcesses(const std::vector<pid_t>& pids)
{
    std::unique_lock lock(mMutex);
    mActivatedNative = false;
    // The main thread reads the events as they come, but it may be busy: one non-blocking read.
    if (usable())
        dispatchArrived();
    forgetClosedToplevels();
    Names names;
    Toplevel* toplevel = nullptr;
    pid_t pid = 0;
    for (auto candidate = pids.begin(); !toplevel && candidate != pids.end() && usable(); ++candidate) {
        pid = *candidate;
        names = namesOf(pid);
        toplevel = find(names);
    }
    if (!toplevel) {
        lock.unlock();
        return mFallback.activateMainWindowOfProcesses(pids);
    }
    if (!toplevel->activated) {
        zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, mSeat);
        mConnection->flush();
        if (!waitForActivation(lock, toplevel)) {
            if (mManager && !toplevel->closed)
                logActivationTimeout(*toplevel, pid);
            else
                NSLog("the window of process " + std::to_string(pid) + " went away before it became active");
            return false;
        }
    }
    mActivatedNative = !names.xwayland;
    return true;
}

WlrForeignToplevelActivator::Names WlrForeignToplevelActivator::namesOf(pid_t pid)
{
    Names names;
    if (const auto identity = mX11Identities->ofProcess(pid)) {
        names.xwayland = true;
        names.title = identity->title;
        for (const std::string* name : {&identity->className, &identity->instance})
            if (!name->empty())
                names.appIds.push_back(*name);
        return names;
    }
    names.appIds = executableNames(pid);
    return names;
}

// The toplevel whose app_id names the process, the one with its window's title first; else, for
// an X window, the one with its title.
Toplevel* WlrForeignToplevelActivator::find(const Names& names)
{
    Toplevel* byAppId = nullptr;
    Toplevel* byTitle = nullptr;
    for (Toplevel& toplevel : mToplevels) {
        if (toplevel.closed)
            continue;
        const bool titleMatches = names.xwayland && !names.title.empty() && toplevel.title == names.title;
        const bool appIdMatches =
            std::any_of(names.appIds.begin(), names.appIds.end(),
                        [&](const std::string& name) { return appIdNames(toplevel.appId, name); });
        if (appIdMatches && titleMatches)
            return &toplevel;
        if (appIdMatches && !byAppId)
            byAppId = &toplevel;
        if (titleMatches && !byTitle)
            byTitle = &toplevel;
    }
    return byAppId ? byAppId : byTitle;
}

// This thread reads the compositor's answer itself: the main thread, which reads the socket as
// well, may be busy. Either thread's read dispatches the events under the mutex.
bool WlrForeignToplevelActivator::waitForActivation(std::unique_lock<std::mutex>& lock,
                                                    const Toplevel* toplevel)
{
    ++mWaiting;
    mConnection->dispatchUntil(std::chrono::steady_clock::now() + mFocusTimeout, lock, [&] {
        reportActiveWindow();
        return !usable() || toplevel->closed || toplevel->activated;
    });
    --mWaiting;
    return mManager && !toplevel->closed && toplevel->activated;
}

void WlrForeignToplevelActivator::logActivationTimeout(const Toplevel& toplevel, pid_t pid) const
{
    const auto active = std::find_if(mToplevels.begin(), mToplevels.end(),
                                     [](const Toplevel& other) { return other.activated && !other.closed; });
    NSLog(describe(toplevel) + " of process " + std::to_string(pid) + " did not become active within " +
          std::to_string(mFocusTimeout.count()) + " ms; " +
          (active == mToplevels.end() ? std::string("no window") : describe(*active)) +
          " is active, so no key goes there");
}

} // namespace Platform
