// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "Platform/KeyboardLayout.h"
#include "Platform/Linux/DisplayEventSource.h"

#include <cstdint>
#include <memory>
#include <mutex>

struct xcb_connection_t;
struct xkb_context;
struct xkb_keymap;

namespace Platform {

// The live XKB keymap on $DISPLAY of the keyboard XTest's key events come from (the core
// keyboard's on a plain X server) as classic layout resources. The layout id
// follows the server's keymap and group notifications, which processPendingEvents reads, so a
// query costs no request while nothing changed.
class XkbKeyboardLayoutResources final : public KeyboardLayoutResources, public DisplayEventSource {
public:
    XkbKeyboardLayoutResources();
    ~XkbKeyboardLayoutResources() override;

    long GetScriptVariable(std::int16_t script, std::int16_t selector) override;
    std::optional<std::vector<std::uint8_t>> GetResource(std::uint32_t type, std::int16_t id) override;

    int fileDescriptor() const override;
    bool processPendingEvents() override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    struct ContextUnref {
        void operator()(xkb_context* context) const;
    };
    struct KeymapUnref {
        void operator()(xkb_keymap* keymap) const;
    };

    bool connect();
    bool usable();
    void handleQueuedEvents();
    // event: one xcb_generic_event_t (an unnamed struct, so it cannot be declared here)
    void handleEvent(const void* event);
    void readGroup();
    std::int16_t currentId() const;

    std::mutex mMutex;
    std::unique_ptr<xcb_connection_t, Disconnect> mConnection;
    std::unique_ptr<xkb_context, ContextUnref> mContext;
    std::unique_ptr<xkb_keymap, KeymapUnref> mKeymap;
    std::int32_t mDeviceId = -1;
    std::uint8_t mXkbEventBase = 0;
    std::uint32_t mGeneration = 0;
    std::uint32_t mKeymapGeneration = 0;
    std::uint32_t mGroup = 0;
    bool mGroupStale = true;
};

} // namespace Platform
