#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Inside run-in-kernel.sh's guest: the tests that need the kernel's ALSA sequencer, from the host's
# build folder given as the argument. Their reports go to the guest's results folder.
set -uo pipefail
build=$1
modprobe snd-seq && modprobe snd-virmidi enable=1,1 && modprobe uinput || exit 1
status=0
for tests in kernel_alsa_tests kernel_mainjob_tests; do
  echo "== $tests"
  "$build/tests/kernel/$tests" --gtest_output="xml:$CUEBOLT_KERNEL_RESULTS/$tests.xml" || status=1
done
exit $status
