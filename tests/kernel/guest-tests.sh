#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside run-in-kernel.sh's guest: the tests that need the kernel's ALSA sequencer, from the host's
# build folder given as the argument. One display serves all of them (Xvfb starts slowly under
# emulation). Their reports go to the guest's results folder.
set -uo pipefail
build=$1

rm -f "$CUEBOLT_KERNEL_RESULTS/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$CUEBOLT_KERNEL_RESULTS/display" \
  2>"$CUEBOLT_KERNEL_RESULTS/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do [ -s "$CUEBOLT_KERNEL_RESULTS/display" ] && break; sleep 1; done
[ -s "$CUEBOLT_KERNEL_RESULTS/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -1 "$CUEBOLT_KERNEL_RESULTS/display")"

# Under software emulation the stand-in window sometimes stalls for seconds (it shares the emulated
# cores with Xvfb and the listener) while the kernel delivered every message: a program that fails
# runs once more, and both runs stay in the output.
status=0
for tests in kernel_alsa_tests kernel_mainjob_tests; do
  echo "== $tests"
  if ! "$build/tests/kernel/$tests" --gtest_output="xml:$CUEBOLT_KERNEL_RESULTS/$tests.xml"; then
    echo "== $tests failed; running it once more"
    "$build/tests/kernel/$tests" --gtest_output="xml:$CUEBOLT_KERNEL_RESULTS/$tests.xml" || status=1
  fi
done
kill "$xvfb"
exit $status
