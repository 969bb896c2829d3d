// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "Platform/Linux/X11WindowIdentities.h"

#include "X11WindowSearch.h"

namespace Platform {

void X11WindowIdentities::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

X11WindowIdentities::X11WindowIdentities()
{
    int screenNumber = 0;
    mConnection.reset(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(mConnection.get())) {
        mConnection.reset();
        return;
    }
    mRoot = screenRoot(mConnection.get(), screenNumber);
    mAtoms = std::make_unique<X11Atoms>(X11Atoms::intern(mConnection.get()));
}

X11WindowIdentities::~X11WindowIdentities() = default;

std::optional<X11WindowIdentity> X11WindowIdentities::ofProcess(pid_t pid)
{
    if (!mConnection || xcb_connection_has_error(mConnection.get()))
        return std::nullopt;
    xcb_connection_t* connection = mConnection.get();
    const auto window = findWindowOfProcess(connection, mRoot, *mAtoms, pid);
    if (!window)
        return std::nullopt;
    auto [instance, className] = windowClass(connection, *window);
    return X11WindowIdentity{std::move(instance), std::move(className),
                             windowName(connection, *mAtoms, *window)};
}

} // namespace Platform
