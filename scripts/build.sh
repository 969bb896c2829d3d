#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, then configures and builds a preset (default: dev). dev, release and
# package need the build's packages; the sanitizer, fuzz and benchmark presets what the tests add.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
shift || true
case "$preset" in
  dev | release | package) bash scripts/setup.sh ;;
  *) bash scripts/setup.sh --tests ;;
esac
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/cuebolt-ccache}"
# Paths relative to the checkout, so a fresh clone elsewhere (CI) finds what an earlier build cached.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "$@"
