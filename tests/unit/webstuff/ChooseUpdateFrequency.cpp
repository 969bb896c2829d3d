// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// choose_update_frequency <domain> <code>: a second process choosing the check frequency, as the
// pane's popup does, in the preference files under $XDG_CONFIG_HOME.
#include "PLXWebStuff.h"

#include "Platform/Linux/CurlNetwork.h"
#include "Platform/Linux/FilePreferenceStore.h"
#include "Platform/LocalNotificationCenter.h"

#include <cstdio>
#include <string>

namespace {

class DomainDelegate : public PLXWebStuffDelegate {
public:
    explicit DomainDelegate(std::string domain) : mDomain(std::move(domain)) {}
    StringAnswer bundleIDForPrefs(PLXWebStuff&) override { return mDomain; }

private:
    std::string mDomain;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <domain> <code>\n", argv[0]);
        return 2;
    }
    Platform::FilePreferenceStore preferences;
    Platform::LocalNotificationCenter center;
    Platform::CurlNetwork network;
    PLXWebStuff webStuff({preferences, center, network, [](std::function<void()> work, bool) { work(); },
                          [](const std::string&) { return false; }, nullptr, ScheduleClock::system()});
    DomainDelegate delegate(argv[1]);
    webStuff.connectOutlets({&delegate});
    webStuff.chooseAutoUpdateFrequency(std::stoi(argv[2]));
    return 0;
}
