// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "CapturedProcess.h"
#include "PrivateDesktop.h"
#include "TemporaryDirectory.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A Wayland compositor with its XWayland, run headless by the test on a private XDG_RUNTIME_DIR
// (mode 0700) and under a socket name of its own, in a process group of its own that goes as a
// whole when the test ends. Its log (stdout and stderr) is kept for the test to read.
class HeadlessCompositor : public PrivateDesktop {
public:
    ~HeadlessCompositor() override;
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

    std::map<std::string, std::string> clientEnvironment() const override;

    // The process started: the compositor itself, or what runs it (dbus-run-session for mutter).
    pid_t pid() const { return mProcess->pid(); }
    std::vector<std::string> logLines() const { return mProcess->lines(); }
    // The log as one text, to print when a test fails.
    std::string log() const;
    std::size_t countLogLines(const std::string& text) const { return mProcess->countLines(text); }

protected:
    HeadlessCompositor();
    // Starts the compositor (argv naming socketName()) on the runtime folder, with these variables
    // added to an environment that names none of the test's displays.
    void start(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment = {});
    // Waits for the log line that names the XWayland display (after marker, up to the next space
    // or comma) and then for its X window manager to own the screen; throws when they do not come.
    void waitForXWayland(const std::string& marker, std::chrono::milliseconds timeout);
    // The same for a display learnt otherwise.
    void waitForXWayland(const std::string& display, std::chrono::steady_clock::time_point deadline);
    // For a compositor that picks its socket name itself.
    void setSocketName(const std::string& name) { mSocketName = name; }
    // The first line written into fifo (by a program the compositor starts once it is ready), while
    // the compositor runs; empty when none came by deadline.
    std::string readReadyLine(const std::string& fifo, std::chrono::steady_clock::time_point deadline);
    // Whether the compositor still runs.
    bool running() { return !mProcess->waitForExit(std::chrono::milliseconds(0)); }
    // Ends the compositor's process group, once; a derived class with members that must outlive
    // the compositor calls it from its destructor.
    void stop();

    const std::filesystem::path& runtimeDirectory() const { return mRuntime.path(); }
    const std::string& socketName() const { return mSocketName; }

private:
    TemporaryDirectory mRuntime;
    std::string mSocketName;
    std::string mDisplay;
    std::unique_ptr<CapturedProcess> mProcess;
    bool mStopped = false;
};

} // namespace TestSupport
