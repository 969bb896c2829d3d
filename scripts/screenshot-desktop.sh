#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds, then saves a PNG of the main job under a headless Wayland compositor: GarageBand and a
# text editor as X11 windows on its XWayland, the editor focused, then one play message; the
# picture shows GarageBand active once it has received the key. Prints the PNG's path; the run's
# output (jackd's, the compositor's) stays in a .log beside it.
#   scripts/screenshot-desktop.sh mutter|sway|kwin [output.png]   default: build/screenshots/cuebolt-<desktop>.png
set -euo pipefail
cd "$(dirname "$0")/.."
desktop="${1:?usage: scripts/screenshot-desktop.sh mutter|sway|kwin [output.png]}"
out="${2:-build/screenshots/cuebolt-$desktop.png}"
log="${out%.png}.log"
bash scripts/setup.sh --tests # mutter, sway
bash scripts/build.sh dev --target CueboltListener cuebolt-desktop-screenshot >/dev/null
mkdir -p "$(dirname "$out")"
if ! build/dev/tests/support/mainjob/cuebolt-desktop-screenshot "$desktop" "$out" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
grep '^GarageBand received' "$log"
echo "$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
