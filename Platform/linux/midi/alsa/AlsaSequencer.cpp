// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "alsa/AlsaSequencer.h"

#include "alsa/AlsaError.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Platform::Alsa {
namespace {

constexpr unsigned sourceCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
constexpr unsigned inputCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;

// The kernel holds an event's sysex bytes in cells of our input pool, one event's size each; its
// default of 200 cells refuses single events over 5.6 KB. This is the largest pool it grants a client.
constexpr std::size_t inputPoolCells = 2000;
// An event must fit whole into the library's read buffer, or it stays at the head of the kernel's
// queue for ever and blocks every event after it.
constexpr std::size_t inputBufferBytes = (inputPoolCells + 1) * sizeof(snd_seq_event_t);

// alsa-lib prints lines of its own to stderr (where no sequencer exists, say); ours say what counts.
void quietAlsaLibrary(const char*, int, const char*, int, const char*, ...) {}

} // namespace

std::string addressKey(Address address)
{
    return std::to_string(address.client) + ":" + std::to_string(address.port);
}

std::optional<Address> parseAddressKey(const std::string& key)
{
    Address address{};
    const char* end = key.data() + key.size();
    const auto [colon, clientError] = std::from_chars(key.data(), end, address.client);
    if (clientError != std::errc() || colon == end || *colon != ':')
        return std::nullopt;
    const auto [last, portError] = std::from_chars(colon + 1, end, address.port);
    if (portError != std::errc() || last != end)
        return std::nullopt;
    return address;
}

std::unique_ptr<Sequencer> Sequencer::open(const std::string& clientName)
{
    snd_lib_error_set_handler(&quietAlsaLibrary);
    snd_seq_t* seq = nullptr;
    if (!checkAlsa(snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK), "snd_seq_open",
                   "open the ALSA sequencer",
                   "MIDI input is unavailable: load the snd-seq module or start a JACK server"))
        return nullptr;
    snd_seq_set_client_name(seq, clientName.c_str());
    if (checkAlsa(snd_seq_set_input_buffer_size(seq, inputBufferBytes), "snd_seq_set_input_buffer_size",
                  "enlarge the ALSA sequencer's input buffer"))
        checkAlsa(snd_seq_set_client_pool_input(seq, inputPoolCells), "snd_seq_set_client_pool_input",
                  "enlarge the ALSA sequencer's input pool");
    const int announcePort =
        snd_seq_create_simple_port(seq, "Announcements", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                   SND_SEQ_PORT_TYPE_APPLICATION);
    if (!checkAlsa(announcePort, "snd_seq_create_simple_port", "create the ALSA announcement port") ||
        !checkAlsa(
            snd_seq_connect_from(seq, announcePort, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE),
            "snd_seq_connect_from", "subscribe to the ALSA System:Announce port")) {
        snd_seq_close(seq);
        return nullptr;
    }
    return std::unique_ptr<Sequencer>(new Sequencer(seq, snd_seq_client_id(seq), announcePort));
}

Sequencer::Sequencer(snd_seq_t* seq, int clientId, int announcePort)
    : mSeq(seq), mClientId(clientId), mAnnouncePort(announcePort)
{
}

Sequencer::~Sequencer()
{
    snd_seq_close(mSeq);
}

std::optional<int> Sequencer::createSource(const std::string& name)
{
    return createPort(name, sourceCaps);
}

std::optional<int> Sequencer::createInput(const std::string& name)
{
    return createPort(name, inputCaps);
}

std::optional<int> Sequencer::createPort(const std::string& name, unsigned capabilities)
{
    const int port = snd_seq_create_simple_port(
        mSeq, name.c_str(), capabilities, SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (!checkAlsa(port, "snd_seq_create_simple_port", "create the ALSA port '" + name + "'"))
        return std::nullopt;
    return port;
}

void Sequencer::deletePort(int port)
{
    checkAlsa(snd_seq_delete_simple_port(mSeq, port), "snd_seq_delete_simple_port",
              "delete the ALSA port " + std::to_string(port));
}

std::vector<Address> Sequencer::sources() const
{
    std::vector<Address> found;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(mSeq, client) >= 0) {
        const int clientId = snd_seq_client_info_get_client(client);
        if (clientId == SND_SEQ_CLIENT_SYSTEM)
            continue;
        snd_seq_port_info_set_client(port, clientId);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(mSeq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & sourceCaps) == sourceCaps && (caps & SND_SEQ_PORT_CAP_NO_EXPORT) == 0)
                found.push_back({clientId, snd_seq_port_info_get_port(port)});
        }
    }
    return found;
}

bool Sequencer::connect(Address source, int inputPort)
{
    const int result = snd_seq_connect_from(mSeq, inputPort, source.client, source.port);
    // EBUSY: already subscribed, which is what was asked for.
    return result == -EBUSY ||
           checkAlsa(result, "snd_seq_connect_from",
                     "connect the ALSA source " + addressKey(source) + " to our input port");
}

void Sequencer::disconnect(Address source, int inputPort)
{
    // Fails harmlessly when the source has gone, which ended its subscriptions.
    snd_seq_disconnect_from(mSeq, inputPort, source.client, source.port);
}

std::optional<long> Sequencer::inputEventsRefused() const
{
    std::ifstream clients("/proc/asound/seq/clients");
    bool inOurClient = false;
    bool inInputPool = false;
    for (std::string line; std::getline(clients, line);) {
        if (int client = -1; std::sscanf(line.c_str(), "Client %d :", &client) == 1) {
            inOurClient = client == mClientId;
            inInputPool = false;
        } else if (inOurClient && line.find("Input pool") != std::string::npos) {
            inInputPool = true;
        } else if (inInputPool && line.find("Alloc failures") != std::string::npos) {
            return std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
    }
    return std::nullopt;
}

} // namespace Platform::Alsa
