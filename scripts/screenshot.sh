#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds, opens the built Cuebolt.prefPane in the pane host on a private Xvfb (with a private
# session bus and a scratch settings folder), saves a PNG of the host's window, stops everything
# and prints the PNG's path. With "about", the picture shows the About tab, its credits crawling;
# with "target", the mappings page with Ardour chosen as the application that receives the keys.
#   scripts/screenshot.sh [output.png] [about|target]     default: build/screenshots/cuebolt-pane.png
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
else
  save "$window" "$out"
fi
