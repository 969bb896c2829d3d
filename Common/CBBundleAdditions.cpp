// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "CBBundleAdditions.h"

namespace CBBundleAdditions {

namespace {

std::optional<std::string> versionIn(const Platform::PlistDictionary& info)
{
    return Platform::stringFor(info, "CFBundleVersion");
}

} // namespace

std::optional<std::string> bundleVersion(const Platform::Bundle& bundle)
{
    return versionIn(bundle.infoDictionary());
}

std::optional<std::string> unCachedBundleVersion(const Platform::Bundle& bundle)
{
    const auto info = Platform::readPropertyListFile(bundle.bundlePath() + "/Contents/Info.plist");
    if (!info)
        return std::nullopt;
    const auto* dictionary = info->getIf<Platform::PlistDictionary>();
    return dictionary ? versionIn(*dictionary) : std::nullopt;
}

} // namespace CBBundleAdditions
