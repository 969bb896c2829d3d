// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#pragma once

#include "ChildProcess.h"
#include "ScopedEnvironmentVariable.h"
#include "TemporaryDirectory.h"

#include <memory>
#include <optional>
#include <string>

namespace TestSupport {

// pipewire and wireplumber on a runtime folder of their own (sets XDG_RUNTIME_DIR), as a desktop
// session runs them; JACK programs reach the graph through PipeWire's libjack, which pw-jack puts
// first on LD_LIBRARY_PATH. This test program must itself run under that libjack (its ctest
// environment sets LD_LIBRARY_PATH to libjackFolder()), and a session bus must answer (wireplumber
// and PipeWire's portal module use it). Without a sound card PipeWire's dummy driver runs the graph.
class PrivatePipeWire {
public:
    // Why PipeWire cannot run here (a program or PipeWire's libjack is not installed); none when it can.
    static std::optional<std::string> whyAbsent();
    static std::string libjackFolder();
    // True when the libjack loaded in this process is PipeWire's.
    static bool thisProcessUsesIt();

    PrivatePipeWire(); // started; throws when it does not come up
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire&) = delete;
    PrivatePipeWire& operator=(const PrivatePipeWire&) = delete;

    // Returns once a JACK client can open.
    void start();
    // As `systemctl --user stop pipewire` does: the session manager first, then the daemon (SIGTERM),
    // or the daemon killed with SIGKILL as a crash would.
    enum class Stop { orderly, crash };
    void stop(Stop how = Stop::orderly);
    const std::filesystem::path& runtimeFolder() const { return mRuntime; }
    // The daemons' output so far, for failure messages.
    std::string log() const;

private:
    TemporaryDirectory mFolder;
    std::filesystem::path mRuntime;
    ScopedEnvironment mEnvironment;
    std::unique_ptr<ChildProcess> mDaemon;
    std::unique_ptr<ChildProcess> mSessionManager;
};

} // namespace TestSupport
