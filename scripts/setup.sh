#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Cuebolt needs; skips what is there.
#   scripts/setup.sh           what building and running the main job need (scripts/run.sh)
#   scripts/setup.sh --tests   that and what the tests, benchmarks, sanitizers, fuzzing, the package
#                              check and the kernel tests add (scripts/test.sh)
#   --simulate                 (after either) only says how many packages apt would install
# It says in one line how many packages apt installs (dependencies included); apt's own output goes
# to build/setup-apt.log, whose end is shown when apt fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# Building (the dev and release presets configure everything, the packaging's icons included) and
# running the main job: its private Xvfb, jackd -d dummy and session bus.
build_and_run=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libplist-dev libjack-jackd2-dev jackd2 libasound2-dev
  libx11-dev libxtst-dev libxi-dev libxkbcommon-dev libxkbcommon-x11-dev libx11-xcb-dev libxcb1-dev libxcb-xkb-dev
  libxcb-xinput-dev
  libwayland-dev plasma-wayland-protocols
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev
  librsvg2-bin
  dbus-daemon xvfb x11-xkb-utils
)

# What the tests add: clang for the sanitizer and fuzz builds, window managers and compositors, the
# X and Wayland tools they drive, the kernel under qemu, the package checks.
tests=(
  clang clang-format libclang-rt-14-dev
  qt6-qpa-plugins qt6-image-formats-plugins
  libbenchmark-dev
  sway xwayland wev grim x11-xserver-utils
  x11-utils xdotool desktop-file-utils openbox metacity python3
  qemu-system-x86 linux-image-amd64 busybox-static cpio alsa-utils libglib2.0-bin
  lintian appstream debootstrap
  mutter weston
  kwin-wayland kwin-style-breeze
  pipewire pipewire-bin pipewire-jack wireplumber
)

packages=("${build_and_run[@]}")
simulate=false
for option in "$@"; do
  case "$option" in
    --tests) packages+=("${tests[@]}") ;;
    --simulate) simulate=true ;;
    *)
      echo "usage: scripts/setup.sh [--tests] [--simulate]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
mkdir -p build
log=build/setup-apt.log
: >"$log"
apt_get() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=1200 "$@" >>"$log" 2>&1 || {
    echo "apt-get $1 failed; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
  }
}
apt_get update
count=$(DEBIAN_FRONTEND=noninteractive apt-get -s install --no-install-recommends "${missing[@]}" 2>>"$log" | grep -c '^Inst ' || true)
if $simulate; then
  echo "would install ${#missing[@]} of Cuebolt's packages, $count with their dependencies"
  exit 0
fi
echo "installing ${#missing[@]} of Cuebolt's packages, $count with their dependencies (apt's output: $log)"
started=$SECONDS
apt_get install -y --no-install-recommends "${missing[@]}"
echo "installed in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
