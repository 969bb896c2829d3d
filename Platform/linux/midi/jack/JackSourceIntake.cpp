// SPDX-License-Identifier: MIT
// Copyright (c) 2026 Cuebolt developers
#include "jack/JackSourceIntake.h"

#include "Platform/Log.h"
#include "jack/JackClient.h"

#include <QObject>
#include <QTimer>
#include <algorithm>

namespace Platform::Jack {
namespace {

// Counted in the server's frame time from the moment the connection was seen in effect, not in
// process calls: a late client runs the cycles it owes back to back.
constexpr std::uint32_t proofPeriods = 3;
// How far the main client may run ahead of the intake before the intake counts as stopped: on a busy
// machine without real-time scheduling a client is late now and then without any source's fault.
constexpr std::uint32_t stallPeriods = 8;
constexpr int checkMilliseconds = 5;
// A move is made early in a cycle; after this many checks that came late, it is made anyway.
constexpr int maxPostponedHandOvers = 4;

} // namespace

SourceIntake::SourceIntake(Client& main, std::unique_ptr<Client> intake)
    : mMain(main), mIntake(std::move(intake)), mMainThreadContext(std::make_unique<QObject>()),
      mCheckTimer(new QTimer(mMainThreadContext.get()))
{
    mCheckTimer->setInterval(checkMilliseconds);
    QObject::connect(mCheckTimer, &QTimer::timeout, mMainThreadContext.get(), [this] { check(); });
}

SourceIntake::~SourceIntake() = default;

bool SourceIntake::admit(const std::string& source)
{
    if (!mIntake)
        return mMain.connectToInput(source);
    if (const auto found = mSources.find(source); found != mSources.end())
        return found->second.state == State::OnMain ? mMain.connectToInput(source) : true;
    Entry entry{State::WaitingToProbeAlone, std::nullopt, 0};
    // While a suspect is tried alone, newcomers wait their turn: a stop must have one cause.
    const bool ok =
        anyIn({State::ProbingAlone, State::WaitingToProbeAlone}) || probe(source, entry, State::Probing);
    if (ok)
        mSources.emplace(source, entry);
    fitIntakeActivity();
    return ok;
}

void SourceIntake::drop(const std::string& source)
{
    const auto found = mSources.find(source);
    const State state = found != mSources.end() ? found->second.state : State::OnMain;
    if (state == State::OnMain)
        mMain.disconnectFromInput(source);
    else if (state == State::Probing || state == State::ProbingAlone)
        mIntake->disconnectFromInput(source);
    if (found != mSources.end())
        mSources.erase(found);
    fitIntakeActivity();
}

void SourceIntake::keepOnly(const std::vector<std::string>& present)
{
    std::erase_if(mSources, [&](const auto& entry) {
        return std::find(present.begin(), present.end(), entry.first) == present.end();
    });
    fitIntakeActivity();
}

bool SourceIntake::probe(const std::string& source, Entry& entry, State state)
{
    if (!mIntake->active() && !mIntake->activate(nullptr)) {
        NSLog("connecting '" + source + "' directly to the JACK client '" + mMain.name() + "'");
        entry.state = State::OnMain;
        return mMain.connectToInput(source);
    }
    if (!mIntake->connectToInput(source))
        return false;
    entry = {state, std::nullopt, 0};
    if (!mCheckTimer->isActive())
        mCheckTimer->start();
    return true;
}

void SourceIntake::check()
{
    const std::int64_t period = mMain.periodFrames();
    const std::optional<jack_nframes_t> intakeCycle = mIntake->lastCycleFrame();
    const std::optional<jack_nframes_t> mainCycle = mMain.lastCycleFrame();
    // Frames from a to b, on a counter that wraps.
    const auto framesFrom = [](std::uint32_t a, std::uint32_t b) {
        return std::int64_t(std::int32_t(b - a));
    };
    bool stopped = false;
    std::vector<std::string> proven;
    for (auto& [source, entry] : mSources) {
        if (entry.state != State::Probing && entry.state != State::ProbingAlone)
            continue;
        if (!entry.inEffectAtFrame) {
            if (mIntake->inputConnectedTo(source)) {
                entry.inEffectAtFrame = mMain.frameTime();
                entry.intakeCyclesInEffect = mIntake->cyclesRun();
            }
            continue;
        }
        const std::int64_t intakeAfter = intakeCycle ? framesFrom(*entry.inEffectAtFrame, *intakeCycle) : -1;
        if (intakeAfter >= proofPeriods * period &&
            mIntake->cyclesRun() - entry.intakeCyclesInEffect >= proofPeriods) {
            proven.push_back(source);
            continue;
        }
        const std::uint32_t intakeHeardFrom = intakeAfter > 0 ? *intakeCycle : *entry.inEffectAtFrame;
        if (mainCycle && framesFrom(intakeHeardFrom, *mainCycle) >= stallPeriods * period)
            stopped = true;
    }
    if (stopped) {
        onIntakeStopped();
    } else if (!proven.empty()) {
        // Leaving the intake and joining the main client are two graph changes. Made early in a
        // cycle, both take effect at the start of the next one: no cycle of the source is lost
        // between them, nor heard twice.
        if (mMain.framesSinceCycleStart() > mMain.periodFrames() / 2 &&
            ++mPostponedHandOvers < maxPostponedHandOvers)
            return;
        mPostponedHandOvers = 0;
        for (const std::string& source : proven)
            handOver(source);
    }
    if (!anyIn({State::Probing, State::ProbingAlone})) {
        const auto next = std::find_if(mSources.begin(), mSources.end(), [](const auto& entry) {
            return entry.second.state == State::WaitingToProbeAlone;
        });
        if (next != mSources.end() && !probe(next->first, next->second, State::ProbingAlone))
            mSources.erase(next);
    }
    fitIntakeActivity();
}

void SourceIntake::handOver(const std::string& source)
{
    mIntake->disconnectFromInput(source);
    // A source that left meanwhile is gone from the graph: nothing to follow.
    if (mMain.connectToInput(source))
        mSources[source].state = State::OnMain;
    else
        mSources.erase(source);
}

void SourceIntake::onIntakeStopped()
{
    const auto probing = std::count_if(mSources.begin(), mSources.end(), [](const auto& entry) {
        return entry.second.state == State::Probing || entry.second.state == State::ProbingAlone;
    });
    for (auto& [source, entry] : mSources) {
        if (entry.state != State::Probing && entry.state != State::ProbingAlone)
            continue;
        mIntake->disconnectFromInput(source);
        if (probing > 1) {
            entry.state = State::WaitingToProbeAlone;
            continue;
        }
        entry.state = State::Refused;
        NSLog("the JACK client of '" + source +
              "' does not run its process cycle, and in jackd's default mode it would stop MIDI input from "
              "every source connected beside it; not listening to it");
    }
}

bool SourceIntake::anyIn(std::initializer_list<State> states) const
{
    return std::any_of(mSources.begin(), mSources.end(), [&](const auto& entry) {
        return std::find(states.begin(), states.end(), entry.second.state) != states.end();
    });
}

void SourceIntake::fitIntakeActivity()
{
    if (!mIntake || anyIn({State::Probing, State::ProbingAlone, State::WaitingToProbeAlone}))
        return;
    mCheckTimer->stop();
    mIntake->deactivate();
}

} // namespace Platform::Jack
