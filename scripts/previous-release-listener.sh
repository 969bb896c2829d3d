#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the listener of the previous release (1.0.0, the commit below) from this clone's history
# into build/previous-release and prints its executable's path, for the test that runs it on settings
# this version writes. Prints nothing, and says why on stderr, when the history lacks that commit
# (a shallow clone).
set -euo pipefail
cd "$(dirname "$0")/.."
release=9e748977586b47fd72479aedc0c9fdef348eaf4e
out=build/previous-release
if ! git cat-file -e "$release^{commit}" 2>/dev/null; then
  echo "previous-release-listener: commit $release (1.0.0) is not in this clone's history" >&2
  exit 0
fi
if [ "$(cat "$out/commit" 2>/dev/null)" != "$release" ]; then
  rm -rf "$out"
  mkdir -p "$out/src"
  git archive "$release" | tar -x -C "$out/src"
  echo "$release" >"$out/commit"
fi
# Its own build script, so the compile cache it shares with this tree is keyed the same way.
bash "$out/src/scripts/build.sh" release --target CueboltListener >"$out/build.log" 2>&1 ||
  { echo "previous-release-listener: the build failed; see $out/build.log" >&2; exit 1; }
realpath "$out/src/build/release/bundles/Cuebolt.prefPane/Contents/Resources/CueboltListener.app/Contents/MacOS/CueboltListener"
