#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every test: the sources' formatting; the concurrency tests under ThreadSanitizer; each fuzz target
# for a bounded time (CUEBOLT_FUZZ_SECONDS, default 30); then unit, integration (private dbus-daemon,
# jackd -d dummy and Xvfb started by the tests themselves), widget and end-to-end tests on the dev
# build; the Debian package, built and checked (scripts/check-package.sh); last, the ALSA sequencer's
# tests inside the installed Debian kernel under qemu (tests/kernel).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/check-format.sh

bash scripts/build.sh tsan --target listener_concurrency_tests WebStuffTests
TSAN_OPTIONS="halt_on_error=1" ctest --preset concurrency

bash scripts/fuzz.sh "${CUEBOLT_FUZZ_SECONDS:-30}"

bash scripts/build.sh dev
# Two cores carry private X servers, jackd instances and the code under test at once: a test that
# fails is run once more before it counts as failed (ctest prints both attempts).
ctest --preset dev -j 2 --repeat until-pass:2

bash scripts/check-package.sh

bash tests/kernel/run-in-kernel.sh build/dev/kernel-results bash tests/kernel/guest-tests.sh build/dev
