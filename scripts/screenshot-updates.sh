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

bash scripts/build.sh dev --target SystemPreferences Cuebolt CueboltListener window_grab >/dev/null
bundles=build/dev/bundles
grab=build/dev/tests/integration/host/window_grab

scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# Polls a condition for at most ten seconds.
wait_for() {
  for _ in $(seq 200); do
    if eval "$1"; then return 0; fi
    sleep 0.05
  done
  echo "screenshot-updates: gave up waiting for: $1" >&2
  return 1
}

# The window is mapped before it is painted: grab until two pictures in a row agree.
save() {
  local shown="$1" png="$2"
  "$grab" "$shown" "$scratch/previous.png"
  wait_for '"$grab" "$shown" "$png" && cmp -s "$png" "$scratch/previous.png" || { cp "$png" "$scratch/previous.png"; false; }'
  echo "$(cd "$(dirname "$png")" && pwd)/$(basename "$png")"
}

for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
wait_for "[ -S /tmp/.X11-unix/X${display#:} ]"
export DISPLAY="$display"
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'

dbus-daemon --session --nofork --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
pids+=($!)
wait_for "[ -s '$scratch/bus' ]"

mkdir -m 700 "$scratch/runtime" "$scratch/site"
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$scratch/bus")"
mkdir -p "$folder"

# The web site's stand-in publishes a newer version; every program below reads through it.
printf '9.9' >"$scratch/site/body"
python3 tests/support/version_server.py "$scratch/site" &
pids+=($!)
wait_for "[ -s '$scratch/site/port' ]"
unset all_proxy ALL_PROXY no_proxy NO_PROXY
export http_proxy="http://127.0.0.1:$(cat "$scratch/site/port")"

# The pane, on its Updates tab (the third: Ctrl+Tab moves on by one).
"$bundles/System Preferences.app/Contents/MacOS/System Preferences" "$bundles/Cuebolt.prefPane" \
  >"$scratch/host.log" 2>&1 &
pids+=($!)
window=""
wait_for 'window="$(xdotool search --onlyvisible --name "^Cuebolt\$" 2>/dev/null | head -n1)"; [ -n "$window" ]' || {
  cat "$scratch/host.log" >&2
  exit 1
}
xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+Tab ctrl+Tab
save "$window" "$folder/cuebolt-updates-tab.png"

# "Check Now" (where the tab shows it) and the sheet it brings.
xdotool mousemove --window "$window" 226 111 click 1
sheet=""
wait_for 'sheet="$(xdotool search --onlyvisible --name "^Cuebolt Software Update\$" 2>/dev/null | head -n1)"; [ -n "$sheet" ]'
save "$sheet" "$folder/cuebolt-new-version-sheet.png"

# The listener, finding the newer version.
"$bundles/Cuebolt.prefPane/Contents/Resources/CueboltListener.app/Contents/MacOS/CueboltListener" \
  >"$scratch/listener.log" 2>&1 &
pids+=($!)
alert=""
wait_for 'alert="$(xdotool search --onlyvisible --name "^New version available\\.\$" 2>/dev/null | head -n1)"; [ -n "$alert" ]' || {
  cat "$scratch/listener.log" >&2
  exit 1
}
save "$alert" "$folder/cuebolt-update-alert.png"
