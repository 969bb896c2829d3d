#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds, opens the built Cuebolt.prefPane in the pane host on a private Xvfb (with a private
# session bus and a scratch settings folder), saves a PNG of the host's window, stops everything
# and prints the PNG's path. With "about", the picture shows the About tab, its credits crawling;
# with "target", the mappings page with Ardour chosen as the application that receives the keys;
# with "missing", a first open: GarageBand (the default) is not installed, and the mappings page
# offers the known applications whose desktop entries are (Ardour and mpv, as scratch entries in
# the private desktop's XDG_DATA_HOME; the machine's own entries are left out); with "listener",
# the Listener tab; with "profiles", the mappings page with Ardour and mpv listed (Ardour selected)
# and one extra button, "Undo" (F0 7D 10 F7), typing ctrl+z in both (both installed as scratch entries
# as for "missing").
#   scripts/screenshot.sh [output.png] [about|target|missing|listener|profiles]
#   default: build/screenshots/cuebolt-pane.png
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots/cuebolt-pane.png}"
tab="${2:-}"

source scripts/lib/private-desktop.sh
private_desktop 1280x1024
if [ "$tab" = target ]; then
  mkdir -p "$XDG_CONFIG_HOME/preferences"
  cat >"$XDG_CONFIG_HOME/preferences/com.plexwerk.cueboltlistener.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>target application</key><string>Ardour</string></dict></plist>
PLIST
fi
if [ "$tab" = profiles ]; then
  mkdir -p "$XDG_CONFIG_HOME/preferences"
  cat >"$XDG_CONFIG_HOME/preferences/com.plexwerk.cueboltlistener.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>target applications</key><array>
  <dict><key>application</key><string>Ardour</string></dict>
  <dict><key>application</key><string>mpv</string></dict>
</array>
<key>extra buttons</key><array>
  <dict><key>name</key><string>Undo</string><key>sysex</key><data>8H0Q9w==</data>
    <key>keys</key><dict><key>Ardour</key><string>ctrl+z</string><key>mpv</key><string>ctrl+z</string></dict></dict>
</array>
</dict></plist>
PLIST
fi
if [ "$tab" = missing ] || [ "$tab" = profiles ]; then
  mkdir -p "$scratch/share/applications"
  printf '[Desktop Entry]\nType=Application\nName=Ardour 8\nExec=ardour8 %%f\n' \
    >"$scratch/share/applications/ardour8.desktop"
  printf '[Desktop Entry]\nType=Application\nName=mpv Media Player\nExec=mpv -- %%U\n' \
    >"$scratch/share/applications/mpv.desktop"
  export XDG_DATA_HOME="$scratch/share" XDG_DATA_DIRS="$scratch/no-system-share"
fi
open_pane
if [ "$tab" = about ]; then
  # The tab's mnemonic (Alt+A), typed into the focused window; the credits crawl while it is active,
  # so the picture is taken a moment later instead of once it stands still.
  "$grab" "$window" "$scratch/previous.png"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+a
  wait_for '"$grab" "$window" "$scratch/shown.png" && ! cmp -s "$scratch/shown.png" "$scratch/previous.png"'
  sleep 2
  mkdir -p "$(dirname "$out")"
  "$grab" "$window" "$out"
  echo "$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
elif [ "$tab" = listener ]; then
  # The next tab, as Ctrl+Tab in the focused window shows it.
  "$grab" "$window" "$scratch/previous.png"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+Tab
  wait_for '"$grab" "$window" "$scratch/shown.png" && ! cmp -s "$scratch/shown.png" "$scratch/previous.png"'
  save "$window" "$out"
else
  save "$window" "$out"
fi
