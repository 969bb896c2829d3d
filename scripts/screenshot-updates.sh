#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds, then saves three PNGs on a private Xvfb under openbox (with a private session bus and a
# scratch settings folder): the pane's Updates tab, the sheet its "Check Now" shows, and the
# listener's alert announcing a new version (published by the tests' web site stand-in on
# loopback, reached as the HTTP proxy). Stops everything and prints the three paths. While a
# "GarageBand" runs, the listener checks nothing, so there is no alert to save.
#   scripts/screenshot-updates.sh [folder]     default: build/screenshots
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build/screenshots}"

source scripts/lib/private-desktop.sh
private_desktop 1024x768 openbox
mkdir "$scratch/site"

# The web site's stand-in publishes a newer version; every program below reads through it.
printf '9.9' >"$scratch/site/body"
python3 tests/support/version_server.py "$scratch/site" &
pids+=($!)
wait_for "[ -s '$scratch/site/port' ]"
unset all_proxy ALL_PROXY no_proxy NO_PROXY
export http_proxy="http://127.0.0.1:$(cat "$scratch/site/port")"

# The pane, on its Updates tab (the third: Ctrl+Tab moves on by one).
open_pane
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+Tab ctrl+Tab
save "$window" "$folder/cuebolt-updates-tab.png"

# "Check Now" (where the tab shows it) and the sheet it brings.
xdotool mousemove --window "$window" 226 111 click 1
sheet="$(window_titled '^Cuebolt Software Update$' "$scratch/host.log")"
save "$sheet" "$folder/cuebolt-new-version-sheet.png"

# The listener, finding the newer version.
"$bundles/Cuebolt.prefPane/Contents/Resources/CueboltListener.app/Contents/MacOS/CueboltListener" \
  >"$scratch/listener.log" 2>&1 &
pids+=($!)
alert="$(window_titled '^New version available\.$' "$scratch/listener.log")"
save "$alert" "$folder/cuebolt-update-alert.png"
