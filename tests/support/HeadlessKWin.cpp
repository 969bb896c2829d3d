// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HeadlessKWin.h"

#include "ChildProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The interfaces KWin gives only to the programs a desktop entry names.
constexpr const char* kRestrictedInterfaces = "org_kde_kwin_fake_input,org_kde_plasma_window_management";

std::optional<fs::path> installedKWin()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / "kwin_wayland";
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Refused at exec ("Operation not permitted") when the container does not grant its capability.
bool starts(const fs::path& kwin)
{
    try {
        return runsToSuccess({kwin.string(), "--version"});
    } catch (const std::runtime_error&) {
        return false;
    }
}

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

std::optional<std::string> HeadlessKWin::unavailable()
{
    if (!installedKWin())
        return "kwin_wayland is not installed (Debian package kwin-wayland)";
    return std::nullopt;
}

HeadlessKWin::HeadlessKWin(const Options& options)
{
    const auto installed = installedKWin();
    if (!installed)
        throw std::runtime_error(*unavailable());
    const fs::path& runtime = runtimeDirectory();
    fs::path kwin = *installed;
    if (!starts(kwin)) {
        kwin = runtime / "bin" / "kwin_wayland";
        fs::create_directories(kwin.parent_path());
        fs::copy_file(*installed, kwin);
        if (!starts(kwin))
            throw std::runtime_error("neither " + installed->string() + " nor a copy of it starts");
    }
    fs::create_directories(runtime / "home");
    write(runtime / "config" / "kxkbrc", "[Layout]\nLayoutList=" + options.layout + "\nUse=true\n");
    for (std::size_t i = 0; i < options.granted.size(); ++i)
        write(runtime / "data" / "applications" / ("granted-" + std::to_string(i) + ".desktop"),
              "[Desktop Entry]\nType=Application\nName=Granted " + std::to_string(i) + "\nExec=\"" +
                  options.granted[i] +
                  "\"\nNoDisplay=true\nX-KDE-Wayland-Interfaces=" + kRestrictedInterfaces + "\n");
    // KWin starts the programs named after its options once XWayland is up, with DISPLAY set.
    const fs::path ready = runtime / "ready";
    const fs::path announce = runtime / "announce-display";
    if (mkfifo(ready.c_str(), 0600) != 0)
        throw std::runtime_error("cannot create " + ready.string());
    write(announce, "#!/bin/sh\necho \"$DISPLAY\" > '" + ready.string() + "'\n");
    fs::permissions(announce, fs::perms::owner_all);
    // XWayland puts its socket there but, unlike Xvfb, does not create the folder.
    std::error_code ignored;
    if (fs::create_directory("/tmp/.X11-unix", ignored))
        fs::permissions("/tmp/.X11-unix", fs::perms::all | fs::perms::sticky_bit, ignored);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::map<std::string, std::string> environment{{"HOME", (runtime / "home").string()},
                                                   {"XDG_CONFIG_HOME", (runtime / "config").string()},
                                                   {"XDG_DATA_HOME", (runtime / "data").string()},
                                                   {"XDG_CACHE_HOME", (runtime / "cache").string()}};
    std::vector<std::string> output{"--virtual"};
    if (!options.nestedOn.empty()) {
        output = {"--x11-display", options.nestedOn};
        environment["DISPLAY"] = options.nestedOn;
    }
    std::vector<std::string> argv{"dbus-run-session", "--", kwin.string()};
    argv.insert(argv.end(), output.begin(), output.end());
    argv.insert(argv.end(), {"--xwayland", "--socket", socketName(), "--width", "1024", "--height", "768",
                             "--no-lockscreen", announce.string()});
    start(argv, environment);
    const std::string display = readReadyLine(ready.string(), deadline);
    if (display.empty())
        throw std::runtime_error("kwin_wayland did not start its XWayland:\n" + log());
    waitForXWayland(display, deadline);
}

} // namespace TestSupport
