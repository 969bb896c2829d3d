#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job: installs what building and running it need, builds, starts the listener on a private
# Xvfb, jackd -d dummy and session bus with a stand-in "GarageBand" window, plays the six default
# messages into the MIDI graph and prints each key press the window received. A few lines on screen;
# apt's output goes to build/setup-apt.log, the compiler's to build/run-build.log, the servers' to
# build/dev/run-servers.log.
#
# usage: scripts/run.sh [--live]
#   --live  this machine's display, JACK server and session bus where they answer (the stand-in
#           window opens on the live desktop and receives the key presses)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
mkdir -p build
log=build/run-build.log
echo "building the listener and the demo (the compiler's output: $log)"
started=$SECONDS
if ! bash scripts/build.sh dev --target CueboltListener cuebolt-demo >"$log" 2>&1; then
  echo "the build failed; the end of $log:"
  tail -n 30 "$log"
  exit 1
fi
echo "built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
exec build/dev/tests/support/mainjob/cuebolt-demo --servers-log build/dev/run-servers.log "$@"
