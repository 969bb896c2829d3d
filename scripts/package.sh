#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package: the "package" preset (stripped, bundles under /usr/lib/cuebolt, no
# tests), only the targets the package holds, then cpack -G DEB (dependencies from dpkg-shlibdeps).
# Prints the path of build/package/package/cuebolt_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh package --target CueboltPackageContents >&2
rm -f build/package/package/cuebolt_*.deb
cpack -G DEB --config build/package/CPackConfig.cmake >&2
ls build/package/package/cuebolt_*.deb
