// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers

// The built listener while JACK clients come and go: per run, 40 passing clients (one MIDI output and
// one MIDI input each, every other one without a process callback), each connected by the listener
// as it follows the setup and by the program to jack_midi_dump, while a steady sender plays four
// matching messages a second. Prints, per run, the presses at the stand-in and what jack_midi_dump
// heard of the same messages in the same run: what the peer misses, the JACK server lost.
//
//   bench_churn [runs]   (default 3)

#include "BenchReport.h"
#include "JackClientChurn.h"
#include "JackMidiDump.h"
#include "LiveKeymap.h"
#include "MainJobRig.h"

#include <X11/keysym.h>
#include <cstdio>
#include <cstdlib>
#include <optional>

int main(int argc, char** argv)
{
    using namespace std::chrono_literals;
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    Bench::printHeader("bench_churn: 40 passing JACK clients per run, 4 play messages a second");
    try {
        TestSupport::MainJobRig rig;
        rig.startTarget();
        rig.startListener();
        if (!rig.waitForListenerStart() || !rig.waitForSenderConnection()) {
            std::fprintf(stderr, "the listener did not start or did not connect to the MIDI graph\n");
            return 1;
        }
        TestSupport::JackMidiDump peer;
        if (!rig.sender().connectTo(peer.inputPort())) {
            std::fprintf(stderr, "cannot connect the sender to jack_midi_dump\n");
            return 1;
        }
        const std::vector<std::uint8_t> play{0xF0, 0x7D, 0x03, 0xF7};
        const int space = TestSupport::xKeyCodeOf(XK_space);
        for (int run = 1; run <= runs; ++run) {
            const std::size_t peerBefore = peer.count(play);
            std::optional<TestSupport::JackClientChurn> churn(
                TestSupport::JackClientChurn::Options{.connectTo = {peer.inputPort()}});
            const int sent =
                TestSupport::sendSteadily(rig.sender(), play, 250ms, 4, [&] { return churn->finished(); });
            const int refused = churn->refused();
            churn.reset();
            const int pressed = rig.countKeyPresses(space, sent);
            std::printf(
                "run %d: listener pressed %d of %d; jack_midi_dump heard %zu of %d; %d client(s) refused; "
                "%s\n",
                run, pressed, sent, peer.count(play) - peerBefore, sent, refused,
                Bench::loadAverage().c_str());
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_churn: %s\n", e.what());
        return 1;
    }
}
