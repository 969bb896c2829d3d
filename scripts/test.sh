#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test: the sources' formatting; the concurrency tests under ThreadSanitizer (the listener's
# mappings, the update schedule, the JACK backend's process callback, ring buffer and receive thread
# against jackd -d dummy, notifications posted from other threads on a private session bus); the
# unit and integration tests under AddressSanitizer and UndefinedBehaviorSanitizer, the Wayland
# integration and end-to-end tests also with stack-use-after-return detection; each fuzz target
# for a bounded time (CUEBOLT_FUZZ_SECONDS, default 30); then unit, integration (private
# dbus-daemon, jackd -d dummy and Xvfb started by the tests themselves), widget and end-to-end tests
# on the dev build (the settings compatibility test also with the previous release's listener, built
# from history); the Debian package, built and checked (scripts/check-package.sh); last, the ALSA
# sequencer's tests inside the installed Debian kernel under qemu (tests/kernel), the sequencer
# backend's also under ThreadSanitizer. The sanitizers report every finding and fail the test at its
# end, so a test's private servers are stopped as usual (tests/sanitizers holds the suppressions).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --tests
bash scripts/check-format.sh

bash scripts/build.sh tsan --target listener_concurrency_tests WebStuffTests MIDIIntegrationTests PostingThreadsTest \
  kernel_alsa_tests
ctest --preset concurrency

bash scripts/build.sh asan
# Slowed by the sanitizer, the JACK tests meet server xruns: as for the dev tests below, a test that
# fails is run once more before it counts as failed.
ctest --preset asan --repeat until-pass:2
# The Wayland tests (headless sway, the listener's wlroots path) apart, with use-after-return
# detection: a listener that libwayland calls later must not point into a returned stack frame.
ctest --preset asan-wayland --repeat until-pass:2

bash scripts/fuzz.sh "${CUEBOLT_FUZZ_SECONDS:-30}"

bash scripts/build.sh dev
# The previous release's listener, for the test that runs it on settings this version writes.
CUEBOLT_PREVIOUS_LISTENER="$(bash scripts/previous-release-listener.sh)"
export CUEBOLT_PREVIOUS_LISTENER
# Two cores carry private X servers, jackd instances and the code under test at once: a test that
# fails is run once more before it counts as failed (ctest prints both attempts).
ctest --preset dev -j 2 --repeat until-pass:2

bash scripts/check-package.sh

bash tests/kernel/run-in-kernel.sh build/dev/kernel-results bash tests/kernel/guest-tests.sh build/dev build/tsan
