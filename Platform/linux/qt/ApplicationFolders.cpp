// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "ApplicationFolders.h"

#include "Platform/Bundle.h"
#include "Platform/HomeDirectory.h"
#include "Platform/PropertyList.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace Platform::ApplicationFolders {

namespace {

bool isBundleExtension(const fs::path& extension)
{
    return extension == ".app" || extension == ".prefPane" || extension == ".bundle";
}

std::optional<std::string> infoString(const fs::path& bundle, const std::string& key)
{
    const auto info = readPropertyListFile(bundle / "Contents" / "Info.plist");
    const auto* dictionary = info ? info->getIf<PlistDictionary>() : nullptr;
    return dictionary ? stringFor(*dictionary, key) : std::nullopt;
}

std::vector<fs::path> applicationBundlesIn(const fs::path& folder)
{
    std::vector<fs::path> bundles;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".app" && it->is_directory(error))
            bundles.push_back(it->path());
    std::sort(bundles.begin(), bundles.end());
    return bundles;
}

} // namespace

std::vector<fs::path> standardFolders()
{
    std::vector<fs::path> folders;
    if (const auto home = NSHomeDirectory())
        folders.push_back(fs::path(*home) / "Applications");
    folders.emplace_back("/Applications");
    folders.emplace_back("/usr/local/Applications");
    return folders;
}

std::vector<fs::path> foldersOfEnclosingBundles()
{
    std::vector<fs::path> folders;
    const auto executable = Bundle::runningExecutablePath();
    if (!executable)
        return folders;
    for (fs::path p = fs::path(*executable).parent_path(); p.has_relative_path(); p = p.parent_path())
        if (isBundleExtension(p.extension()))
            folders.push_back(p.parent_path());
    return folders;
}

std::optional<fs::path> findBundleNamed(const std::string& name, const std::vector<fs::path>& folders)
{
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    for (const fs::path& folder : folders) {
        std::error_code error;
        const fs::path candidate = folder / (name + ".app");
        if (fs::is_directory(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::optional<fs::path> findBundleWithIdentifier(const std::string& bundleIdentifier,
                                                 const std::vector<fs::path>& folders)
{
    for (const fs::path& folder : folders)
        for (const fs::path& bundle : applicationBundlesIn(folder))
            if (infoString(bundle, "CFBundleIdentifier") == bundleIdentifier)
                return bundle;
    return std::nullopt;
}

} // namespace Platform::ApplicationFolders
