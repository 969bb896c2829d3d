#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside run-in-kernel.sh's guest: the tests that need the kernel's ALSA sequencer, from the host's
# build folder given as the first argument; with a ThreadSanitizer build folder as the second, the
# sequencer backend's tests (its receive thread against the main thread's subscriptions) once more
# from there. One display serves all of them (Xvfb starts slowly under emulation). Their reports go to
# the guest's results folder.
set -uo pipefail
build=$1
tsan_build=${2:-}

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
run_tests() {
  local name=$1 program=$2
  echo "== $name"
  if ! "$program" --gtest_output="xml:$CUEBOLT_KERNEL_RESULTS/$name.xml"; then
    echo "== $name failed; running it once more"
    "$program" --gtest_output="xml:$CUEBOLT_KERNEL_RESULTS/$name.xml" || status=1
  fi
}
for tests in kernel_alsa_tests kernel_mainjob_tests; do
  run_tests "$tests" "$build/tests/kernel/$tests"
done
if [ -n "$tsan_build" ]; then
  # A report makes the program exit 66 at its end.
  TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp" \
    run_tests kernel_alsa_tests-tsan "$tsan_build/tests/kernel/kernel_alsa_tests"
fi
kill "$xvfb"
exit $status
