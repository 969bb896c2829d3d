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
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(mConnection.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    mRoot = screens.data->root;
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
    X11WindowIdentity identity;
    // WM_CLASS: the instance and the class, each ending in a NUL.
    constexpr std::uint32_t kMaxClassWords = 64;
    const auto reply = takeReply(
        xcb_get_property_reply, connection,
        xcb_get_property(connection, 0, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kMaxClassWords));
    if (reply && reply->format == 8) {
        const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const std::string both(text, std::size_t(xcb_get_property_value_length(reply.get())));
        const std::size_t end = both.find('\0');
        identity.instance = both.substr(0, end);
        if (end != std::string::npos)
            identity.className = both.substr(end + 1, both.find('\0', end + 1) - end - 1);
    }
    identity.title = windowName(connection, *mAtoms, *window);
    return identity;
}

} // namespace Platform
