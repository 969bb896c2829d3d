// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "SequencerRig.h"

#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace KernelTest {
namespace {

const std::string kVirmidiDriver = "/sys/bus/platform/drivers/snd_virmidi/";

void check(int result, const std::string& what)
{
    if (result < 0)
        throw std::runtime_error(what + ": " + snd_strerror(result));
}

void writeSysfs(const std::string& file, const std::string& value)
{
    std::ofstream out(kVirmidiDriver + file);
    out << value;
    out.flush();
    if (!out)
        throw std::runtime_error("cannot write " + value + " to " + kVirmidiDriver + file);
}

std::optional<snd_seq_addr_t> parseAddress(snd_seq_t* seq, const std::string& text)
{
    snd_seq_addr_t address{};
    if (snd_seq_parse_address(seq, &address, text.c_str()) < 0)
        return std::nullopt;
    return address;
}

} // namespace

bool loadVirtualCards()
{
    static const bool loaded = [] {
        const bool probed = TestSupport::runsToSuccess({"modprobe", "snd-seq"}) &&
                            TestSupport::runsToSuccess({"modprobe", "snd-virmidi", "enable=1,1"});
        if (!probed || access("/dev/snd/seq", R_OK | W_OK) != 0) {
            std::fprintf(stderr,
                         "cannot load snd-seq and snd-virmidi: run these tests in tests/kernel's guest\n");
            return false;
        }
        return true;
    }();
    return loaded;
}

void writeRawMIDI(int card, const Bytes& bytes)
{
    const std::string device = "/dev/snd/midiC" + std::to_string(card) + "D0";
    const int fd = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + device);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write to " + device);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void unbindCard(int card)
{
    writeSysfs("unbind", "snd_virmidi." + std::to_string(card));
}

void bindCard(int card)
{
    writeSysfs("bind", "snd_virmidi." + std::to_string(card));
}

std::optional<std::string> cardSourceAddress(int card)
{
    const std::string name = "Virtual Raw MIDI " + std::to_string(card) + "-0";
    snd_seq_t* seq = nullptr;
    check(snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0), "open the sequencer");
    const auto address = parseAddress(seq, name + ":0");
    snd_seq_close(seq);
    if (!address)
        return std::nullopt;
    return std::to_string(address->client) + ":" + std::to_string(address->port);
}

SequencerClient::SequencerClient(const std::string& name)
{
    check(snd_seq_open(&mSeq, "default", SND_SEQ_OPEN_DUPLEX, 0), "open the sequencer");
    snd_seq_set_client_name(mSeq, name.c_str());
}

SequencerClient::~SequencerClient()
{
    snd_seq_close(mSeq);
}

int SequencerClient::createSource(const std::string& name)
{
    const int port =
        snd_seq_create_simple_port(mSeq, name.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    check(port, "create the port " + name);
    return port;
}

int SequencerClient::sendSysex(int port, const Bytes& bytes)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_source(&event, port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()),
                         const_cast<std::uint8_t*>(bytes.data()));
    const int result = snd_seq_event_output_direct(mSeq, &event);
    return result < 0 ? result : 0;
}

void SequencerClient::listenTo(const std::string& source)
{
    const auto address = parseAddress(mSeq, source);
    if (!address)
        throw std::runtime_error("no source " + source);
    const int port = snd_seq_create_simple_port(
        mSeq, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT, SND_SEQ_PORT_TYPE_APPLICATION);
    check(port, "create an input port");
    check(snd_seq_connect_from(mSeq, port, address->client, address->port), "subscribe to " + source);
}

int SequencerClient::takeEventCount()
{
    snd_seq_nonblock(mSeq, 1);
    int count = 0;
    snd_seq_event_t* event = nullptr;
    while (snd_seq_event_input(mSeq, &event) >= 0)
        ++count;
    snd_seq_nonblock(mSeq, 0);
    return count;
}

bool SequencerClient::isSubscribedBy(const std::string& source, const std::string& subscriberName) const
{
    const auto address = parseAddress(mSeq, source);
    if (!address)
        return false;
    snd_seq_query_subscribe_t* query;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_query_subscribe_set_root(query, &*address);
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
    snd_seq_client_info_t* info;
    snd_seq_client_info_alloca(&info);
    for (snd_seq_query_subscribe_set_index(query, 0); snd_seq_query_port_subscribers(mSeq, query) >= 0;
         snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1)) {
        const snd_seq_addr_t* subscriber = snd_seq_query_subscribe_get_addr(query);
        if (snd_seq_get_any_client_info(mSeq, subscriber->client, info) >= 0 &&
            subscriberName == snd_seq_client_info_get_name(info))
            return true;
    }
    return false;
}

void openAndCloseSequencer()
{
    snd_seq_t* seq = nullptr;
    check(snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, 0), "open the sequencer");
    snd_seq_close(seq);
}

} // namespace KernelTest
