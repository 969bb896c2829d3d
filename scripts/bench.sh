#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmark programs with the bench preset (the release build plus the benchmarks) and
# runs them one after another (about three minutes, a minute of it idle), printing their figures.
# The full output of each, with the private servers' chatter, stays in <build folder>/bench-logs/.
# With a build folder as argument, runs the programs already built there instead.
set -euo pipefail
cd "$(dirname "$0")/.."
programs=(midi_jack_latency bench_listener_dispatch bench_end_to_end bench_floor_client bench_flood bench_idle
  bench_churn)
# Each run: a program and its arguments, after `pw-jack [-p frames]` for a run on PipeWire's JACK graph
# (a quantum of 128 frames at 48 kHz, or PipeWire's default).
runs=(midi_jack_latency bench_listener_dispatch bench_end_to_end "bench_end_to_end --focus-elsewhere"
  "bench_end_to_end --desktop mutter" "bench_end_to_end --desktop sway" "bench_end_to_end --desktop kwin"
  bench_flood bench_idle bench_churn
  "pw-jack -p 128 bench_end_to_end --pipewire" "pw-jack bench_end_to_end --pipewire" "pw-jack bench_idle --pipewire")
if [[ $# -gt 0 ]]; then
  build="$1"
else
  build=build/bench
  bash scripts/build.sh bench --target "${programs[@]}" >/dev/null
fi
logs="$build/bench-logs"
mkdir -p "$logs"

# Start-up banners and timing complaints of jackd and dbus-daemon, and the mappings the listener
# code logs as it loads them: not figures.
noise='^(jackdmp |Copyright |jackdmp comes|This is free software|under certain conditions|JACK server starting|self-connect-mode|Jack main caught|JackTimedDriver::|JackAudioDriver::|JackEngine::XRun|dbus-daemon\[|Unknown (source|destination) port in attempted|Cannot connect ports owned by inactive clients)|\] \{function = '

echo "$(uptime)"
status=0
for run in "${runs[@]}"; do
  read -r -a words <<<"$run"
  launcher=()
  if [[ ${words[0]} == pw-jack ]]; then
    launcher=(pw-jack)
    words=("${words[@]:1}")
    if [[ ${words[0]} == -p ]]; then
      launcher+=(-p "${words[1]}")
      words=("${words[@]:2}")
    fi
  fi
  log="$logs/${run// /}.log"
  if ! "${launcher[@]}" "$build/tests/bench/${words[0]}" "${words[@]:1}" >"$log" 2>&1; then
    echo "$run exited with an error"
    status=1
  fi
  grep -Ev "$noise" "$log" || true
  echo "  (jackd logged $(grep -c "XRun" "$log" || true) xrun lines; full output in $log)"
  echo
done
exit "$status"
