// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "JackClientChurn.h"

#include "JackSysexSender.h"

#include <jack/jack.h>
#include <jack/midiport.h>

namespace TestSupport {
namespace {

int clearOutput(jack_nframes_t frames, void* port)
{
    jack_midi_clear_buffer(jack_port_get_buffer(static_cast<jack_port_t*>(port), frames));
    return 0;
}

} // namespace

JackClientChurn::JackClientChurn(Options options) : mOptions(std::move(options)), mThread([this] { run(); })
{
}

JackClientChurn::~JackClientChurn()
{
    mStopping = true;
    mThread.join();
}

void JackClientChurn::run()
{
    for (int cycle = 0; cycle < mOptions.cycles && !mStopping; ++cycle) {
        const std::string name = "passing-" + std::to_string(cycle % 2);
        jack_status_t status{};
        jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (client == nullptr) {
            ++mRefused;
            continue;
        }
        jack_port_t* output = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        if (output != nullptr && cycle % 2 == 1)
            jack_set_process_callback(client, &clearOutput, output);
        bool ok = output != nullptr && jack_activate(client) == 0;
        for (const std::string& input : mOptions.connectTo)
            ok = ok && jack_connect(client, jack_port_name(output), input.c_str()) == 0;
        mRefused += ok ? 0 : 1;
        std::this_thread::sleep_for(mOptions.alive);
        jack_client_close(client);
        std::this_thread::sleep_for(mOptions.between);
    }
    mFinished = true;
}

int sendSteadily(JackSysexSender& sender, const std::vector<std::uint8_t>& message,
                 std::chrono::milliseconds interval, int minimum, const std::function<bool()>& done)
{
    int sent = 0;
    auto next = std::chrono::steady_clock::now();
    while (sent < minimum || !done()) {
        sender.send({message});
        ++sent;
        next += interval;
        std::this_thread::sleep_until(next);
    }
    return sent;
}

} // namespace TestSupport
