// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "X11WindowSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

namespace Platform {

namespace {

// Longer lists than this are not read (a client list of 4096 windows is already absurd).
constexpr std::uint32_t kMaxValues = 4096;

struct Candidate {
    xcb_window_t window = XCB_WINDOW_NONE;
    std::optional<pid_t> pid;
    bool viewable = false;
    bool overrideRedirect = false;
    bool hasWmState = false;
    bool mainKind = false; // a normal window that is transient for no other
    std::uint32_t area = 0;
};

std::vector<xcb_window_t> children(xcb_connection_t* connection, xcb_window_t window)
{
    const auto tree = takeReply(xcb_query_tree_reply, connection, xcb_query_tree(connection, window));
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

// Normal unless the first (preferred) window type says otherwise.
bool normalType(const xcb_get_property_reply_t* type, const X11Atoms& atoms)
{
    if (!type || type->type != XCB_ATOM_ATOM || type->format != 32 || xcb_get_property_value_length(type) < 4)
        return true;
    xcb_atom_t first;
    std::memcpy(&first, xcb_get_property_value(type), sizeof first);
    return first == atoms.netWmWindowTypeNormal;
}

// Describes all windows with one batch of requests, bottom of the stack first like the input.
std::vector<Candidate> describe(xcb_connection_t* connection, const X11Atoms& atoms,
                                const std::vector<xcb_window_t>& windows)
{
    struct Cookies {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t wmState;
        xcb_get_property_cookie_t transientFor;
        xcb_get_property_cookie_t type;
        xcb_get_geometry_cookie_t geometry;
    };
    std::vector<Cookies> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t window : windows)
        cookies.push_back(
            {xcb_get_window_attributes(connection, window),
             xcb_get_property(connection, 0, window, atoms.netWmPid, XCB_ATOM_CARDINAL, 0, 1),
             xcb_get_property(connection, 0, window, atoms.wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
             xcb_get_property(connection, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 0),
             xcb_get_property(connection, 0, window, atoms.netWmWindowType, XCB_ATOM_ATOM, 0, 1),
             xcb_get_geometry(connection, window)});

    std::vector<Candidate> candidates;
    candidates.reserve(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Candidate candidate;
        candidate.window = windows[i];
        const auto attributes = takeReply(xcb_get_window_attributes_reply, connection, cookies[i].attributes);
        const auto pid = takeReply(xcb_get_property_reply, connection, cookies[i].pid);
        const auto wmState = takeReply(xcb_get_property_reply, connection, cookies[i].wmState);
        const auto transientFor = takeReply(xcb_get_property_reply, connection, cookies[i].transientFor);
        const auto type = takeReply(xcb_get_property_reply, connection, cookies[i].type);
        const auto geometry = takeReply(xcb_get_geometry_reply, connection, cookies[i].geometry);
        if (!attributes) // destroyed meanwhile
            continue;
        candidate.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        candidate.overrideRedirect = attributes->override_redirect;
        candidate.hasWmState = wmState && wmState->type != XCB_ATOM_NONE;
        candidate.mainKind =
            !(transientFor && transientFor->type == XCB_ATOM_WINDOW) && normalType(type.get(), atoms);
        candidate.area = geometry ? std::uint32_t(geometry->width) * geometry->height : 0;
        if (pid && pid->format == 32 && xcb_get_property_value_length(pid.get()) == 4) {
            std::uint32_t value;
            std::memcpy(&value, xcb_get_property_value(pid.get()), sizeof value);
            candidate.pid = pid_t(value);
        }
        candidates.push_back(candidate);
    }
    return candidates;
}

bool ofProcesses(const Candidate& candidate, const std::vector<pid_t>& pids)
{
    return candidate.pid && std::find(pids.begin(), pids.end(), *candidate.pid) != pids.end();
}

// The main window among the candidates, in the order given (earliest mapped first).
std::optional<ProcessWindow> mainWindow(const std::vector<Candidate>& candidates)
{
    const Candidate* best = nullptr;
    for (const Candidate& candidate : candidates)
        if (!best || std::pair(candidate.mainKind, candidate.area) > std::pair(best->mainKind, best->area))
            best = &candidate;
    return best ? std::optional(ProcessWindow{best->window, *best->pid}) : std::nullopt;
}

std::optional<ProcessWindow> searchClientList(xcb_connection_t* connection, const X11Atoms& atoms,
                                              const std::vector<xcb_window_t>& clients,
                                              const std::vector<pid_t>& pids)
{
    std::vector<Candidate> windows = describe(connection, atoms, clients);
    std::erase_if(windows, [&](const Candidate& client) { return !ofProcesses(client, pids); });
    return mainWindow(windows);
}

std::optional<ProcessWindow> searchTree(xcb_connection_t* connection, xcb_window_t root,
                                        const X11Atoms& atoms, const std::vector<pid_t>& pids)
{
    const std::vector<Candidate> tops = describe(connection, atoms, children(connection, root));
    std::vector<Candidate> windows;
    std::vector<xcb_window_t> frames;
    for (const Candidate& top : tops) {
        if (!top.viewable || top.overrideRedirect)
            continue;
        if (ofProcesses(top, pids))
            windows.push_back(top);
        else if (!top.pid)
            frames.push_back(top.window);
    }
    // A window manager without a client list reparents clients into frames that carry no pid.
    for (xcb_window_t frame : frames)
        for (const Candidate& client : describe(connection, atoms, children(connection, frame)))
            if (ofProcesses(client, pids) && !client.overrideRedirect &&
                (client.hasWmState || client.viewable))
                windows.push_back(client);
    return mainWindow(windows);
}

} // namespace

X11Atoms X11Atoms::intern(xcb_connection_t* connection)
{
    constexpr std::string_view names[] = {
        "_NET_CLIENT_LIST", "_NET_WM_PID", "_NET_SUPPORTED",      "_NET_ACTIVE_WINDOW",        "WM_STATE",
        "_NET_WM_NAME",     "UTF8_STRING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(names[i].size()), names[i].data());
    xcb_atom_t values[std::size(names)] = {};
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (const auto reply = takeReply(xcb_intern_atom_reply, connection, cookies[i]))
            values[i] = reply->atom;
    return {values[0], values[1], values[2], values[3], values[4],
            values[5], values[6], values[7], values[8]};
}

std::optional<std::vector<std::uint32_t>> readProperty32(xcb_connection_t* connection, xcb_window_t window,
                                                         xcb_atom_t property, xcb_atom_t type)
{
    const auto reply = takeReply(xcb_get_property_reply, connection,
                                 xcb_get_property(connection, 0, window, property, type, 0, kMaxValues));
    if (!reply || reply->type != type || reply->format != 32)
        return std::nullopt;
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<std::uint32_t>(first, first + xcb_get_property_value_length(reply.get()) / 4);
}

std::string windowName(xcb_connection_t* connection, const X11Atoms& atoms, xcb_window_t window)
{
    constexpr std::uint32_t kMaxNameWords = 64;
    const auto utf8 =
        xcb_get_property(connection, 0, window, atoms.netWmName, atoms.utf8String, 0, kMaxNameWords);
    const auto legacy = xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                                         0, kMaxNameWords);
    for (const auto cookie : {utf8, legacy}) {
        const auto reply = takeReply(xcb_get_property_reply, connection, cookie);
        if (reply && reply->format == 8 && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               std::size_t(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

WindowClass windowClass(xcb_connection_t* connection, xcb_window_t window)
{
    // The instance and the class, each ending in a NUL.
    constexpr std::uint32_t kMaxClassWords = 64;
    const auto reply = takeReply(
        xcb_get_property_reply, connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kMaxClassWords));
    WindowClass names;
    if (!reply || reply->format != 8)
        return names;
    const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const std::string both(text, std::size_t(xcb_get_property_value_length(reply.get())));
    const std::size_t end = both.find('\0');
    names.instance = both.substr(0, end);
    if (end != std::string::npos)
        names.className = both.substr(end + 1, both.find('\0', end + 1) - end - 1);
    return names;
}

std::optional<pid_t> windowPid(xcb_connection_t* connection, const X11Atoms& atoms, xcb_window_t window)
{
    const auto values = readProperty32(connection, window, atoms.netWmPid, XCB_ATOM_CARDINAL);
    return values && values->size() == 1 ? std::optional(pid_t(values->front())) : std::nullopt;
}

xcb_window_t screenRoot(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.data->root;
}

std::optional<ProcessWindow> findMainWindowOfProcesses(xcb_connection_t* connection, xcb_window_t root,
                                                       const X11Atoms& atoms, const std::vector<pid_t>& pids)
{
    if (const auto clients = readProperty32(connection, root, atoms.netClientList, XCB_ATOM_WINDOW))
        return searchClientList(connection, atoms, *clients, pids);
    return searchTree(connection, root, atoms, pids);
}

std::optional<xcb_window_t> findWindowOfProcess(xcb_connection_t* connection, xcb_window_t root,
                                                const X11Atoms& atoms, pid_t pid)
{
    const auto found = findMainWindowOfProcesses(connection, root, atoms, {pid});
    return found ? std::optional(found->window) : std::nullopt;
}

} // namespace Platform
