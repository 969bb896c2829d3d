# SPDX-License-Identifier: MIT
# A fresh Debian 12 chroot for the longer checks (sourced, from the checkout's top folder, as root).
# The debootstrapped system (minbase) is kept in build/chroot/base and copied afresh for every run.
#   fresh_chroot NAME   copies it to build/chroot/NAME-XXXXXX (the path in $root) and mounts what a
#                       machine has there: /proc, /sys, /dev with its own /dev/shm, a tmpfs /tmp.
# On exit, every process still running inside that copy (all of them started by the check) is ended,
# and the copy is unmounted and removed.

fresh_chroot() {
  local base=build/chroot/base
  if [ ! -e "$base/etc/debian_version" ]; then
    echo "== debootstrap bookworm into $base (once)" >&2
    mkdir -p build/chroot
    rm -rf "$base.partial"
    debootstrap --variant=minbase bookworm "$base.partial" http://deb.debian.org/debian >build/chroot-debootstrap.log
    mv "$base.partial" "$base"
  fi
  root="$(mktemp -d "$PWD/build/chroot/$1-XXXXXX")"
  trap remove_chroot EXIT
  cp -a "$base/." "$root/"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount -t tmpfs tmpfs "$root/tmp"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# The processes whose root is the chroot: only the check's own commands run there.
processes_in_chroot() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && echo "${proc#/proc/}"
  done
  return 0
}

remove_chroot() {
  local pids
  pids="$(processes_in_chroot)"
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086 # one word per process id
    kill $pids 2>/dev/null || true
    for pid in $pids; do timeout 10 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null || true; done
  fi
  umount -R -l "$root/dev" 2>/dev/null || true
  umount -l "$root/tmp" "$root/sys" "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
