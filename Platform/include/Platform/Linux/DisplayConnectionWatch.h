// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

namespace Platform {

// Calls onLost once, on the main thread, when the connection to the X display breaks (the X
// server ended or the session went away), so that the application can end through its normal
// path. Does nothing without a display. Create on the main thread once the application exists.
class DisplayConnectionWatch {
public:
    explicit DisplayConnectionWatch(std::function<void()> onLost);
    ~DisplayConnectionWatch();
    DisplayConnectionWatch(const DisplayConnectionWatch&) = delete;
    DisplayConnectionWatch& operator=(const DisplayConnectionWatch&) = delete;

private:
    void check();

    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::function<void()> mOnLost;
    std::unique_ptr<xcb_connection_t, Disconnect> mConnection;
    std::unique_ptr<QSocketNotifier> mNotifier;
};

} // namespace Platform
