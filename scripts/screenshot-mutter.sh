#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds, then saves a PNG of the main job under mutter: GarageBand and a text editor as X11 windows
# on mutter's XWayland, the editor focused, then one play message; the picture shows GarageBand
# active once it has received the key. Prints the PNG's path; the run's output (jackd's, mutter's)
# stays in a .log beside it.
#   scripts/screenshot-mutter.sh [output.png]     default: build/screenshots/cuebolt-mutter.png
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots/cuebolt-mutter.png}"
log="${out%.png}.log"
bash scripts/build.sh dev --target CueboltListener cuebolt-mutter-screenshot >/dev/null
mkdir -p "$(dirname "$out")"
if ! build/dev/tests/support/mainjob/cuebolt-mutter-screenshot "$out" >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
grep '^GarageBand received' "$log"
echo "$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
