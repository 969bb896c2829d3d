# SPDX-License-Identifier: MIT
# Sourced by the screenshot scripts: builds what a picture needs and starts a private desktop (Xvfb,
# optionally openbox, a session bus, a scratch settings folder) for this shell, stopped again on exit.
#   private_desktop WIDTHxHEIGHT [openbox]
#   wait_for 'shell condition'           polls it for at most ten seconds
#   save WINDOW PNG                      grabs the window once two pictures in a row agree; prints the path
#   window_titled 'TITLE REGEX' LOG      waits for a visible window of that title and prints its id; shows
#                                        the log of the program that should have shown it when none comes

bash scripts/setup.sh --tests # openbox, xdotool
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

wait_for() {
  for _ in $(seq 200); do
    if eval "$1"; then return 0; fi
    sleep 0.05
  done
  echo "$(basename "$0"): gave up waiting for: $1" >&2
  return 1
}

# The window is mapped before it is painted.
save() {
  local shown="$1" png="$2"
  mkdir -p "$(dirname "$png")"
  "$grab" "$shown" "$scratch/previous.png"
  wait_for '"$grab" "$shown" "$png" && cmp -s "$png" "$scratch/previous.png" || { cp "$png" "$scratch/previous.png"; false; }'
  echo "$(cd "$(dirname "$png")" && pwd)/$(basename "$png")"
}

private_desktop() {
  local size="$1" windowManager="${2:-}"
  # Xvfb picks a display that no server holds, by its lock file or its sockets (a server whose /tmp
  # is not ours, in a container or chroot, is seen only by its abstract socket).
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  pids+=($!)
  wait_for "[ -s '$scratch/display' ]"
  export DISPLAY=":$(head -n1 "$scratch/display")"
  if [ "$windowManager" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
  fi
  dbus-daemon --session --nofork --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
  pids+=($!)
  wait_for "[ -s '$scratch/bus' ]"
  mkdir -m 700 "$scratch/runtime"
  export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
  DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$scratch/bus")"
  export DBUS_SESSION_BUS_ADDRESS
}

window_titled() {
  local title="$1" log="$2" found=""
  wait_for 'found="$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)"; [ -n "$found" ]' || {
    cat "$log" >&2
    exit 1
  }
  echo "$found"
}

# Opens the built pane in the host and sets $window to the host's window.
open_pane() {
  "$bundles/System Preferences.app/Contents/MacOS/System Preferences" "$bundles/Cuebolt.prefPane" \
    >"$scratch/host.log" 2>&1 &
  pids+=($!)
  window="$(window_titled '^Cuebolt$' "$scratch/host.log")"
}
