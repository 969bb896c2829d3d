#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job: installs what is missing and builds (both shown), starts the listener on a private
# Xvfb, jackd -d dummy and session bus with a stand-in "GarageBand" window, plays the six default
# messages into the MIDI graph and prints each key press the window received. The servers' output
# goes to build/dev/run-servers.log.
#
# usage: scripts/run.sh [--live]
#   --live  this machine's display, JACK server and session bus where they answer (the stand-in
#           window opens on the live desktop and receives the key presses)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh dev --target CueboltListener cuebolt-demo
exec build/dev/tests/support/mainjob/cuebolt-demo --servers-log build/dev/run-servers.log "$@"
