// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// read_version_file: a process of its own reading the published version file once, as the first
// check after a listener or pane starts does; prints what it read.
#include "PLXWebStuff.h"

#include "Platform/Linux/CurlNetwork.h"
#include "Platform/LocalNotificationCenter.h"

#include "MemoryPreferenceStore.h"

#include <cstdio>

int main()
{
    Doubles::MemoryPreferenceStore preferences;
    Platform::LocalNotificationCenter center;
    Platform::CurlNetwork network;
    PLXWebStuff webStuff({preferences, center, network, [](std::function<void()> work, bool) { work(); },
                          [](const std::string&) { return false; }, nullptr, ScheduleClock::system()});
    const auto published = webStuff.newestAvailableVersion();
    std::printf("%s\n", published ? published->c_str() : "(none)");
    return published ? 0 : 1;
}
