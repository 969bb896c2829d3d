// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers

// The main job timed from outside: from the start of the JACK cycle in which a sender writes the
// play message to the stand-in GarageBand's KeyPress (both CLOCK_MONOTONIC), first through the
// built listener, then through the floor (bench_floor_client: the least a program can do for the
// job, keys posted from JACK's process callback), then through the pipeline people put together
// today (jack_midi_dump read by a shell loop that runs xdotool per matching line). Prints p50/p99
// of each, the listener's median minus the floor's, the ratio of the medians, and where the
// listener's and the floor's time goes stage by stage (Platform/StageStamps.h; bench preset).
// jackd runs as users run it: default (asynchronous) mode, 128 frames at 48 kHz; without real-time
// scheduling, as for a user without a real-time limit, unless the first argument is
// --jackd-realtime.
//
//   bench_end_to_end                    GarageBand keeps the focus: `xdotool key space`
//   bench_end_to_end --focus-elsewhere  under openbox, an editor takes the focus before every
//                                       message: the floor activates GarageBand and waits for its
//                                       FocusIn; `xdotool search --name GarageBand windowactivate
//                                       --sync key space`
//   bench_end_to_end --desktop mutter   the same under headless mutter, GarageBand and the editor
//                                       X11 windows on its XWayland; no floor
//   bench_end_to_end --desktop sway     the same under headless sway (its default
//                                       `focus_on_window_activation urgent`); xdotool without
//                                       --sync, which waits until the window is active; no floor
//   bench_end_to_end --desktop kwin     the same under headless KWin, the listener granted its
//                                       interfaces as the package's desktop entry grants them; the
//                                       editor activated as from a taskbar; no floor
//   pw-jack [-p 128] bench_end_to_end --pipewire
//                                       GarageBand focused, on PipeWire's JACK graph (pipewire and
//                                       wireplumber on a private runtime folder); the listener, the
//                                       floor, jack_midi_dump and the sender all under pw-jack's
//                                       libjack, at the quantum -p asks for or PipeWire's default

#include "BenchReport.h"
#include "EditorWindow.h"
#include "HeadlessKWin.h"
#include "HeadlessMutter.h"
#include "HeadlessSway.h"
#include "KeyEventLog.h"
#include "MainJobRig.h"
#include "StageBreakdown.h"
#include "TemporaryDirectory.h"
#include "WaitUntil.h"
#include "X11Screen.h"

#include <jack/jack.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TestSupport::JackSysexSender;

constexpr int kWarmUpMessages = 20;
constexpr int kListenerMessages = 2000;
constexpr int kPipelineMessages = 200; // each one starts a process: a few seconds' worth
constexpr int kFocusElsewhereMessages = 300;
constexpr int kFocusElsewherePipelineMessages = 160;
const std::vector<std::uint8_t> kPlay{0xF0, 0x7D, 0x03, 0xF7};

// Plays one message and waits for the key press and release it should bring; none when they did
// not come.
std::optional<Bench::Delivery> playOnce(JackSysexSender& sender, const Bench::KeyEventLog& keys)
{
    const std::size_t before = keys.count();
    sender.send({kPlay});
    if (!keys.waitForCount(before + 2, 3s)) {
        std::fprintf(stderr, "message %llu: %zu of 2 key events within 3 s\n",
                     static_cast<unsigned long long>(sender.batchesWritten()), keys.count() - before);
        return std::nullopt;
    }
    const Bench::KeyEvent press = keys.at(before);
    if (!press.press) {
        std::fprintf(stderr, "message %llu: a key release came first\n",
                     static_cast<unsigned long long>(sender.batchesWritten()));
        return std::nullopt;
    }
    return Bench::Delivery{sender.lastWriteMicroseconds(), press.receivedMicroseconds};
}

struct Run {
    Bench::Percentiles figures;
    int lost = 0;
    std::vector<Bench::Delivery> deliveries; // after the warm-up
};

// Paced: the gap after each message's key release leaves the receiving side idle again.
// beforeEach runs ahead of every message, outside the time measured.
Run measure(JackSysexSender& sender, const Bench::KeyEventLog& keys, int messages,
            std::chrono::microseconds gap, const std::function<void()>& beforeEach)
{
    Run run;
    std::vector<double> samples;
    for (int i = 0; i < kWarmUpMessages + messages; ++i) {
        beforeEach();
        const auto delivery = playOnce(sender, keys);
        if (!delivery)
            ++run.lost;
        // One lost message is a figure (jackd in its default mode may drop a cycle's events while
        // the receiver's connections settle); two at the start mean the path does not work.
        if (i == 1 && run.lost == 2) {
            std::fprintf(stderr, "the first two messages brought no key press; this path does not work\n");
            run.lost = kWarmUpMessages + messages;
            return run;
        }
        if (delivery && i >= kWarmUpMessages) {
            samples.push_back(double(delivery->pressedUs) - double(delivery->writtenUs));
            run.deliveries.push_back(*delivery);
        }
        std::this_thread::sleep_for(gap);
    }
    run.figures = Bench::percentiles(samples);
    return run;
}

// Connects the sender to a port from a short-lived client once the port can take it, and waits until
// the sender sees the connection: PipeWire's jack_connect returns before the link exists, and a
// message written in between is lost.
void connectWhenPresent(const JackSysexSender& sender, const std::string& destination)
{
    const std::string source = sender.portName();
    jack_status_t status;
    jack_client_t* client = jack_client_open("cb-bench-patchbay", JackNoStartServer, &status);
    if (!client)
        throw std::runtime_error("cannot open a JACK client to connect " + source);
    // The port shows up before its client is active, and only then can it be connected.
    const bool connected = TestSupport::waitUntil(
        [&] { return jack_connect(client, source.c_str(), destination.c_str()) == 0; }, 5s);
    jack_client_close(client);
    if (!connected || !TestSupport::waitUntil([&] { return sender.isConnectedTo(destination); }, 5s))
        throw std::runtime_error("cannot connect " + source + " to " + destination);
}

// jack_midi_dump with its output piped into a shell loop that runs an xdotool command for every
// play message, each one a process of its own.
class DumpToXdotool {
public:
    static constexpr const char* kClientName = "cb-midi-dump";

    explicit DumpToXdotool(const std::string& xdotoolArguments)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        mReader = std::make_unique<TestSupport::ChildProcess>(
            std::vector<std::string>{"bash", "-c",
                                     "while IFS= read -r line; do case \"$line\" in *'f0 7d 03 f7'*) "
                                     "xdotool " +
                                         xdotoolArguments + " ;; esac; done <&" + std::to_string(fds[0])},
            TestSupport::ChildProcess::Setup{.keepOpenFds = {fds[0]}});
        mDumper = std::make_unique<TestSupport::ChildProcess>(
            std::vector<std::string>{"jack_midi_dump", kClientName},
            TestSupport::ChildProcess::Setup{.standardOutput = fds[1]});
        close(fds[0]);
        close(fds[1]);
    }
    // The dumper goes first, so the loop reads the end of its input and finishes.
    ~DumpToXdotool()
    {
        mDumper.reset();
        mReader->waitForExit(5000);
    }

    static std::string inputPort() { return std::string(kClientName) + ":input"; }

private:
    std::unique_ptr<TestSupport::ChildProcess> mReader;
    std::unique_ptr<TestSupport::ChildProcess> mDumper;
};

void printRun(const char* name, const Run& run)
{
    std::printf("  %-36s %s  lost %d\n", name, Bench::describe(run.figures).c_str(), run.lost);
    std::fflush(stdout);
}

// The floor as a process of its own, as the listener is, connected to the sender; with a window,
// it activates that window before the keys.
class FloorClient {
public:
    static constexpr const char* kClientName = "cb-floor";

    FloorClient(const std::filesystem::path& stamps, std::optional<X11Screen::Window> activate)
    {
        std::vector<std::string> command{BENCH_FLOOR_CLIENT, kClientName};
        if (activate)
            command.insert(command.end(), {"--activate", std::to_string(*activate)});
        mProcess = std::make_unique<TestSupport::CapturedProcess>(
            command,
            TestSupport::ChildProcess::Setup{.environment = {{"CUEBOLT_STAGE_STAMPS", stamps.string()}}});
        if (!mProcess->waitForLine("ready", 10s))
            throw std::runtime_error("the floor client did not start");
    }
    // Its stamps are written once it has ended.
    ~FloorClient()
    {
        mProcess->signal(SIGTERM);
        mProcess->waitForExit(10s);
    }

    static std::string inputPort() { return std::string(kClientName) + ":input"; }

private:
    std::unique_ptr<TestSupport::CapturedProcess> mProcess;
};

// What differs between the scenarios.
struct Scenario {
    bool focusElsewhere;
    bool pipeWire;
    const char* desktop; // "mutter", "sway" or "kwin"; none: Xvfb, with openbox when the focus is elsewhere
    bool floor;          // the floor asks for activation the EWMH way, which only openbox here honours
    const char* title;
    int listenerMessages;
    int pipelineMessages;
    const char* xdotoolArguments;
};

const Scenario kTargetFocused{false,
                              false,
                              nullptr,
                              true,
                              "bench_end_to_end: sender's JACK cycle start -> stand-in KeyPress",
                              kListenerMessages,
                              kPipelineMessages,
                              "key space"};
const Scenario kOnPipeWire{false,
                           true,
                           nullptr,
                           true,
                           "bench_end_to_end --pipewire: on PipeWire's JACK graph, everything under pw-jack; "
                           "sender's cycle start -> stand-in KeyPress",
                           kListenerMessages,
                           kPipelineMessages,
                           "key space"};
const Scenario kFocusElsewhere{
    true,
    false,
    nullptr,
    true,
    "bench_end_to_end --focus-elsewhere: under openbox, an editor focused before each "
    "message; sender's JACK cycle start -> stand-in KeyPress",
    kFocusElsewhereMessages,
    kFocusElsewherePipelineMessages,
    "search --name '^GarageBand$' windowactivate --sync key space"};
const Scenario kUnderMutter{
    true,
    false,
    "mutter",
    false,
    "bench_end_to_end --desktop mutter: under headless mutter, an editor focused before each message "
    "(both X11 windows on XWayland); sender's JACK cycle start -> stand-in KeyPress",
    kFocusElsewhereMessages,
    kFocusElsewherePipelineMessages,
    "search --name '^GarageBand$' windowactivate --sync key space"};
const Scenario kUnderSway{
    true,
    false,
    "sway",
    false,
    "bench_end_to_end --desktop sway: under headless sway (focus_on_window_activation urgent), an editor "
    "focused before each message (both X11 windows on XWayland); sender's JACK cycle start -> stand-in "
    "KeyPress",
    kFocusElsewhereMessages,
    kFocusElsewherePipelineMessages,
    "search --name '^GarageBand$' windowactivate key space"};
const Scenario kUnderKWin{
    true,
    false,
    "kwin",
    false,
    "bench_end_to_end --desktop kwin: under headless KWin, an editor focused before each message (both X11 "
    "windows on XWayland); sender's JACK cycle start -> stand-in KeyPress",
    kFocusElsewhereMessages,
    kFocusElsewherePipelineMessages,
    "search --name '^GarageBand$' windowactivate --sync key space"};
const std::vector<const Scenario*> kDesktopScenarios{&kUnderMutter, &kUnderSway, &kUnderKWin};

int run(const Scenario& scenario, bool jackdRealtime)
{
    Bench::printHeader(scenario.title);
    std::optional<TestSupport::PrivateWindowManager::Kind> windowManager;
    std::shared_ptr<PrivateDesktop> desktop;
    std::shared_ptr<TestSupport::HeadlessSway> sway;
    const bool kwin = scenario.desktop && std::strcmp(scenario.desktop, "kwin") == 0;
    if (scenario.desktop && std::strcmp(scenario.desktop, "mutter") == 0)
        desktop = std::make_shared<TestSupport::HeadlessMutter>();
    else if (kwin)
        desktop = std::make_shared<TestSupport::HeadlessKWin>(
            TestSupport::HeadlessKWin::Options{.granted = {TestSupport::MainJobRig::listenerExecutable()}});
    else if (scenario.desktop)
        desktop = sway = std::make_shared<TestSupport::HeadlessSway>();
    else if (scenario.focusElsewhere)
        windowManager = TestSupport::PrivateWindowManager::Kind::Openbox;
    TestSupport::MainJobRig rig(
        {.useMachineServers = false,
         .windowManager = windowManager,
         .privateSettings = true,
         .jack = true,
         .jackServer = {.synchronous = false, .periodFrames = 128, .realtime = jackdRealtime},
         .desktop = desktop,
         .pipeWire = scenario.pipeWire});
    const TestSupport::TemporaryDirectory stamps;
    Bench::KeyEventLog keys(rig.startTarget());
    std::unique_ptr<TestSupport::EditorWindow> editor;
    X11Screen screen;
    std::function<void()> beforeEach = [] {};
    if (scenario.focusElsewhere) {
        editor = std::make_unique<TestSupport::EditorWindow>(screen);
        // sway gives X windows the focus itself: the editor is clicked into, as it were. KWin keeps
        // the focus where the user put it: the editor is chosen in the taskbar.
        beforeEach = [&screen, sway, kwin, window = editor->window()] {
            const bool focused = sway ? sway->focusWindowTitled(TestSupport::EditorWindow::kTitle) &&
                                            screen.waitForInputFocus(window)
                                 : kwin ? screen.activateFromTaskbar(window)
                                        : screen.giveInputFocus(window);
            if (!focused)
                throw std::runtime_error("the editor did not take the focus");
        };
    }
    {
        const TestSupport::ScopedEnvironmentVariable stampsFile("CUEBOLT_STAGE_STAMPS",
                                                                (stamps.path() / "listener").string());
        rig.startListener();
    }
    if (!rig.waitForListenerStart() || !rig.waitForSenderConnection()) {
        std::fprintf(stderr, "the listener did not start or did not connect to the sender\n");
        return 1;
    }
    JackSysexSender& sender = rig.sender();
    const double periodMs = 1000.0 * sender.periodFrames() / sender.sampleRate();
    std::printf("JACK period: %u frames at %u Hz = %.2f ms (%s)\n", sender.periodFrames(),
                sender.sampleRate(), periodMs,
                scenario.pipeWire ? "PipeWire's graph, dummy driver"
                : jackdRealtime   ? "jackd -d dummy, default mode, real-time"
                                  : "jackd -d dummy, default mode, no real-time scheduling");

    const Run listener = measure(sender, keys, scenario.listenerMessages, 2ms, beforeEach);
    printRun("listener:", listener);
    if (const auto late = rig.listener()->countLines("did not take the keyboard focus"))
        std::printf("  of them dropped by the listener, the focus not there within 250 ms: %zu\n", late);
    if (editor) {
        std::size_t atTheEditor = 0;
        while (editor->receivedKey())
            ++atTheEditor;
        std::printf("  key events that reached the editor instead: %zu\n", atTheEditor);
    }
    const double goalUs = scenario.focusElsewhere ? 10000.0 : 1000.0 * (periodMs + 1.0);
    std::printf("  goal p99 <= %.0f us: %s\n", goalUs, listener.figures.p99 <= goalUs ? "met" : "NOT met");
    std::fflush(stdout);

    rig.listener()->signal(SIGTERM);
    if (!rig.listener()->waitForExit(10s)) {
        std::fprintf(stderr, "the listener did not stop\n");
        return 1;
    }
    Bench::printStageBreakdown(stamps.path() / "listener", listener.deliveries);
    std::printf("%s\n", Bench::loadAverage().c_str());

    Run floor;
    if (scenario.floor) {
        {
            const std::optional<X11Screen::Window> garageBand =
                scenario.focusElsewhere ? screen.viewableWindowTitled("GarageBand") : std::nullopt;
            if (scenario.focusElsewhere && !garageBand)
                throw std::runtime_error("the stand-in's window is not to be found");
            FloorClient client(stamps.path() / "floor", garageBand);
            connectWhenPresent(sender, FloorClient::inputPort());
            floor = measure(sender, keys, scenario.listenerMessages, 2ms, beforeEach);
        }
        printRun("floor (keys from the JACK callback):", floor);
        Bench::printStageBreakdown(stamps.path() / "floor", floor.deliveries);
        std::printf("  listener p50 - floor p50 = %.1f us, listener p99 - floor p99 = %.1f us\n",
                    listener.figures.p50 - floor.figures.p50, listener.figures.p99 - floor.figures.p99);
        std::printf("%s\n", Bench::loadAverage().c_str());
    }

    const Run pipeline = [&] {
        DumpToXdotool dumpToXdotool(scenario.xdotoolArguments);
        connectWhenPresent(sender, DumpToXdotool::inputPort());
        return measure(sender, keys, scenario.pipelineMessages, 50ms, beforeEach);
    }();
    printRun(scenario.focusElsewhere ? "dump | sh | xdotool windowactivate:"
                                     : "jack_midi_dump | sh loop | xdotool:",
             pipeline);
    const double ratio = listener.figures.p50 > 0 ? pipeline.figures.p50 / listener.figures.p50 : 0;
    if (scenario.focusElsewhere)
        std::printf("  listener p99 below the pipeline's p50: %s (%.0f us vs %.0f us)\n",
                    listener.figures.p99 < pipeline.figures.p50 ? "met" : "NOT met", listener.figures.p99,
                    pipeline.figures.p50);
    else
        std::printf("  pipeline p50 / listener p50 = %.1fx (goal >= 10x: %s)\n", ratio,
                    ratio >= 10 ? "met" : "NOT met");
    std::printf("%s at the end\n", Bench::loadAverage().c_str());
    return listener.lost + floor.lost + pipeline.lost == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const bool jackdRealtime = argc > 1 && std::strcmp(argv[1], "--jackd-realtime") == 0;
    if (jackdRealtime) {
        --argc;
        ++argv;
    }
    const Scenario* scenario = &kTargetFocused;
    if (argc == 2 && std::strcmp(argv[1], "--focus-elsewhere") == 0)
        scenario = &kFocusElsewhere;
    else if (argc == 2 && std::strcmp(argv[1], "--pipewire") == 0)
        scenario = &kOnPipeWire;
    else if (argc == 3 && std::strcmp(argv[1], "--desktop") == 0) {
        const auto named =
            std::find_if(kDesktopScenarios.begin(), kDesktopScenarios.end(),
                         [&](const Scenario* s) { return std::strcmp(s->desktop, argv[2]) == 0; });
        scenario = named == kDesktopScenarios.end() ? nullptr : *named;
    } else if (argc != 1)
        scenario = nullptr;
    if (!scenario) {
        std::fprintf(stderr,
                     "usage: bench_end_to_end [--jackd-realtime] [--focus-elsewhere | --pipewire | --desktop "
                     "mutter|sway|kwin]\n");
        return 2;
    }
    try {
        return run(*scenario, jackdRealtime);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_end_to_end: %s\n", e.what());
        return 1;
    }
}
