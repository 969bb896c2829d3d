// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "HeadlessSway.h"

#include "PrivateServers.h"
#include "WaitUntil.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

bool runToEnd(const std::vector<std::string>& argv)
{
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ChildProcess child(argv, {.standardOutput = quiet});
    close(quiet);
    int status = -1;
    return child.waitForExit(30000, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The processes that run as uid.
std::vector<pid_t> processesOf(uid_t uid)
{
    std::vector<pid_t> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        struct stat info {};
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            stat(entry.path().c_str(), &info) == 0 && info.st_uid == uid)
            pids.push_back(pid_t(std::stoi(name)));
    }
    return pids;
}

} // namespace

// A user of its own, so that nothing of this machine's users is touched.
class HeadlessSway::ThrowawayUser {
public:
    ThrowawayUser()
    {
        static std::atomic<int> count{0};
        mName = "cbsway" + std::to_string(getpid()) + "-" + std::to_string(++count);
        if (!runToEnd({"useradd", "--create-home", "--user-group", "--shell", "/usr/sbin/nologin", mName}))
            throw std::runtime_error("useradd " + mName + " failed");
        const passwd* entry = getpwnam(mName.c_str());
        if (!entry) {
            runToEnd({"userdel", "--remove", mName});
            throw std::runtime_error("the new user " + mName + " is not in the password database");
        }
        mUid = entry->pw_uid;
        mGid = entry->pw_gid;
        mHome = entry->pw_dir;
    }
    // sway's children outlive it for a moment (XWayland), or for good if it was killed: the
    // processes of this user were all started here, so they are ended by pid before it goes.
    ~ThrowawayUser()
    {
        const auto allGone = [this] { return processesOf(mUid).empty(); };
        if (!TestSupport::waitUntil(allGone)) {
            for (const pid_t pid : processesOf(mUid))
                kill(pid, SIGKILL);
            TestSupport::waitUntil(allGone);
        }
        runToEnd({"userdel", "--remove", mName});
    }

    const std::string& name() const { return mName; }
    uid_t uid() const { return mUid; }
    gid_t gid() const { return mGid; }
    const std::string& home() const { return mHome; }

private:
    std::string mName;
    uid_t mUid = 0;
    gid_t mGid = 0;
    std::string mHome;
};

HeadlessSway::HeadlessSway(const Options& options) : mUser(std::make_unique<ThrowawayUser>())
{
    const auto& runtime = runtimeDirectory();
    const std::string ready = (runtime / "ready").string();
    const std::string config = (runtime / "config").string();
    if (mkfifo(ready.c_str(), 0600) != 0)
        throw std::runtime_error("cannot create " + ready);
    {
        std::ofstream out(config);
        out << "xwayland enable\n"
            << "focus_on_window_activation " << options.focusOnWindowActivation << "\n"
            << "output HEADLESS-1 resolution 1024x768\n"
            // Root's clients are let in before the session counts as ready.
            << "exec sh -c 'xhost +si:localuser:root >/dev/null && echo \"$WAYLAND_DISPLAY $DISPLAY "
               "$SWAYSOCK\" > "
            << ready << "'\n";
    }
    for (const auto& path : {runtime.string(), ready, config})
        if (chown(path.c_str(), mUser->uid(), mUser->gid()) != 0)
            throw std::runtime_error("cannot hand " + path + " to " + mUser->name());
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    start({"setpriv", "--reuid", std::to_string(mUser->uid()), "--regid", std::to_string(mUser->gid()),
           "--init-groups", "env", "-i", "HOME=" + mUser->home(), "PATH=/usr/bin:/bin",
           "XDG_RUNTIME_DIR=" + runtime.string(), "WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
           "WLR_LIBINPUT_NO_DEVICES=1", "sway", "-c", config});
    std::istringstream line(readReadyLine(ready, deadline));
    std::string waylandDisplay, display;
    line >> waylandDisplay >> display >> mIpcSocket;
    if (mIpcSocket.empty())
        throw std::runtime_error("sway did not start with XWayland:\n" + log());
    // sway names its socket itself.
    setSocketName(waylandDisplay);
    waitForXWayland(display, deadline);
}

// The user goes only once sway and everything it started have.
HeadlessSway::~HeadlessSway()
{
    stop();
}

bool HeadlessSway::command(const std::string& text) const
{
    return runToEnd({"swaymsg", "-s", mIpcSocket, text});
}

bool HeadlessSway::focusWindowTitled(const std::string& title) const
{
    return command("[title=\"^" + title + "$\"] focus");
}

bool HeadlessSway::screenshot(const std::string& path) const
{
    return runToEnd({"env", "WAYLAND_DISPLAY=" + socketName(),
                     "XDG_RUNTIME_DIR=" + runtimeDirectory().string(), "grim", path});
}

} // namespace TestSupport
