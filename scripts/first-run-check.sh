#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A newcomer's first run, measured (root, Debian's mirror, many minutes, not in CI): in a fresh
# Debian 12 chroot (scripts/lib/fresh-chroot.sh) with only the compiler toolchain added, says how
# many packages the main job's set and the tests' set would install, then runs `bash scripts/run.sh`
# on a copy of the committed tree and prints what it printed, with the installed package count and
# the time before and after. Everything shown is also kept in build/first-run-check.log.
#
# usage: scripts/first-run-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests # debootstrap
report=build/first-run-check.log
mkdir -p build
exec > >(tee "$report") 2>&1

source scripts/lib/fresh-chroot.sh
fresh_chroot first-run
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb "$@"; }
installed() { in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }

echo "== the toolchain: build-essential cmake (apt's output: build/first-run-toolchain.log)"
in_root apt-get update -q >build/first-run-toolchain.log
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends build-essential cmake \
  >>build/first-run-toolchain.log
mkdir -p "$root/root/cuebolt"
git archive HEAD | tar -x -C "$root/root/cuebolt"

echo "== what each set would install here"
echo "main job:        $(in_root bash /root/cuebolt/scripts/setup.sh --simulate)"
echo "main job, tests: $(in_root bash /root/cuebolt/scripts/setup.sh --tests --simulate)"

echo "== bash scripts/run.sh"
echo "before: $(installed) packages installed, $(date -u +%H:%M:%S) UTC"
started=$SECONDS
status=0
in_root bash -c 'cd /root/cuebolt && bash scripts/run.sh' || status=$?
echo "after:  $(installed) packages installed, $(date -u +%H:%M:%S) UTC;" \
  "$(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s; exit status $status"
cp "$root/root/cuebolt/build/setup-apt.log" build/first-run-apt.log 2>/dev/null || true
cp "$root/root/cuebolt/build/run-build.log" build/first-run-build.log 2>/dev/null || true
echo "apt's and the compiler's output: build/first-run-apt.log, build/first-run-build.log"
