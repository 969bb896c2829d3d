// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "XTestKeyboard.h"

#include <xcb/xinput.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Platform {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

} // namespace

std::int32_t xtestKeyboardDevice(xcb_connection_t* connection)
{
    const std::int32_t core = xkb_x11_get_core_keyboard_device_id(connection);
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present)
        return core;
    // The server answers XI2 requests only after the client said which version it speaks.
    std::unique_ptr<xcb_input_xi_query_version_reply_t, FreeReply> version(
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 0), nullptr));
    if (!version)
        return core;
    std::unique_ptr<xcb_input_xi_query_device_reply_t, FreeReply> devices(xcb_input_xi_query_device_reply(
        connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!devices)
        return core;
    for (auto it = xcb_input_xi_query_device_infos_iterator(devices.get()); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        const std::string_view name(xcb_input_xi_device_info_name(it.data),
                                    std::size_t(xcb_input_xi_device_info_name_length(it.data)));
        if (it.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD &&
            name.find("XTEST") != std::string_view::npos)
            return it.data->deviceid;
    }
    return core;
}

} // namespace Platform
