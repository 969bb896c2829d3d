// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
// Another process's view of the store:
//   PreferencesWriter <directory> <domain> <key> <string value>
// stores the value and synchronizes; exits 0 when the synchronize succeeded.
//   PreferencesWriter --until-killed <directory> <domain>
// stores blobFor(n) and n under "blob" and "seq", n counting up from the stored "seq", until it is
// killed; writes "r" to standard output once the first write is complete.
#include "Platform/Linux/FilePreferenceStore.h"
#include "PreferencesTestSupport.h"

#include <cstring>
#include <unistd.h>

namespace {

int writeUntilKilled(const char* directory, const std::string& domain)
{
    Platform::FilePreferenceStore store(directory);
    const auto stored = store.CFPreferencesCopyValue("seq", domain);
    std::int64_t sequence = stored && stored->is<std::int64_t>() ? *stored->getIf<std::int64_t>() : 0;
    for (bool announced = false;; announced = true) {
        ++sequence;
        store.CFPreferencesSetValue("blob", PreferencesTest::blobFor(sequence), domain);
        store.CFPreferencesSetValue("seq", sequence, domain);
        if (!store.CFPreferencesSynchronize(domain))
            return 1;
        if (!announced && ::write(STDOUT_FILENO, "r", 1) != 1)
            return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--until-killed") == 0)
        return writeUntilKilled(argv[2], argv[3]);
    if (argc != 5)
        return 2;
    Platform::FilePreferenceStore store(argv[1]);
    store.CFPreferencesSetValue(argv[3], Platform::PlistValue(argv[4]), argv[2]);
    return store.CFPreferencesSynchronize(argv[2]) ? 0 : 1;
}
