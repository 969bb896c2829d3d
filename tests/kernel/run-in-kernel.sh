#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside the installed Debian kernel, booted under qemu with software emulation,
# where the ALSA sequencer (snd-seq), virtual MIDI cards (snd-virmidi) and /dev/uinput exist.
# The host's root is shared read-only over 9p, so the guest runs what the host built (from the
# current folder; the host's /tmp is not seen: /tmp, /run, /dev/shm and /var/lib/xkb are tmpfs);
# RESULTS_DIR, a host folder, is writable in the guest at $CUEBOLT_KERNEL_RESULTS.
#
#   tests/kernel/run-in-kernel.sh RESULTS_DIR COMMAND...
#
# Exits with the command's status; its output goes to RESULTS_DIR/output.log (printed at the end),
# the guest's console to RESULTS_DIR/console.log.
set -euo pipefail
# qemu, the kernel image and busybox, when this is the first thing run on the machine.
bash "$(dirname "$0")/../../scripts/setup.sh" --tests

results=$(realpath "$1")
shift
[ $# -gt 0 ] || { echo "usage: $0 RESULTS_DIR COMMAND..." >&2; exit 2; }
mkdir -p "$results"
rm -f "$results/status"

# The newest installed kernel that has both its image and its modules.
kernel=""
for image in $(ls -v /boot/vmlinuz-* 2>/dev/null); do
  version=${image#/boot/vmlinuz-}
  [ -d "/lib/modules/$version" ] && kernel=$version
done
[ -n "$kernel" ] || { echo "no kernel with modules under /boot and /lib/modules: install linux-image-amd64" >&2; exit 1; }

work=$(mktemp -d /tmp/cuebolt-kernel-XXXXXX)
qemu_pid=""
cleanup() {
  [ -n "$qemu_pid" ] && kill "$qemu_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The initramfs: busybox, the modules 9p over virtio needs, and an init that chroots into the host root.
initramfs="$work/initramfs"
mkdir -p "$initramfs"/{bin,dev,proc,sys,newroot,modules}
cp /bin/busybox "$initramfs/bin/busybox"
for applet in sh mount mkdir insmod chroot poweroff cat echo sync sleep; do
  ln -s busybox "$initramfs/bin/$applet"
done
: >"$initramfs/modules/order"
for module in virtio_pci 9pnet_virtio 9p; do
  modprobe -S "$kernel" --show-depends "$module" | while read -r verb path _; do
    [ "$verb" = insmod ] || continue
    name=$(basename "$path")
    grep -qx "$name" "$initramfs/modules/order" && continue
    cp "$path" "$initramfs/modules/$name"
    echo "$name" >>"$initramfs/modules/order"
  done
done
cat >"$initramfs/init" <<'EOF'
#!/bin/sh
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module; do insmod "/modules/$module"; done </modules/order
opts=trans=virtio,version=9p2000.L,msize=262144
mount -t 9p -o "$opts,ro" hostroot /newroot
for dir in tmp run var/lib/xkb; do mount -t tmpfs tmpfs "/newroot/$dir"; done
mount -t proc proc /newroot/proc
mount -t sysfs sysfs /newroot/sys
mount -t devtmpfs devtmpfs /newroot/dev
mkdir -p /newroot/dev/shm /newroot/dev/pts
mount -t tmpfs tmpfs /newroot/dev/shm
mount -t devpts devpts /newroot/dev/pts
mkdir -p "/newroot/tmp/results"
mount -t 9p -o "$opts" results /newroot/tmp/results
chroot /newroot /bin/bash /tmp/results/guest.sh >/newroot/tmp/results/output.log 2>&1
echo $? >/newroot/tmp/results/status
sync
poweroff -f
EOF
chmod +x "$initramfs/init"
(cd "$initramfs" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initramfs.gz"

# The guest's command: runs from the host's current folder with the host's environment for tests,
# once the modules it is promised are loaded (nothing loads them on demand: the guest has no udev).
{
  echo '#!/bin/bash'
  echo 'export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp'
  echo "export CUEBOLT_KERNEL_RESULTS=/tmp/results"
  echo 'modprobe snd-seq && modprobe snd-virmidi enable=1,1 && modprobe uinput || { echo "cannot load the ALSA sequencer, virtual MIDI or uinput modules"; exit 1; }'
  printf 'cd %q\n' "$PWD"
  printf '%q ' "$@"
  echo
} >"$results/guest.sh"

timeout "${CUEBOLT_KERNEL_TIMEOUT:-1200}" qemu-system-x86_64 -accel tcg -cpu max -smp 2 -m 2048 \
  -nographic -no-reboot -monitor none -serial "file:$results/console.log" \
  -kernel "/boot/vmlinuz-$kernel" -initrd "$work/initramfs.gz" \
  -append "console=ttyS0 panic=-1 quiet" \
  -fsdev local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap \
  -device virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot \
  -fsdev local,id=results,path="$results",security_model=none,multidevs=remap \
  -device virtio-9p-pci,fsdev=results,mount_tag=results </dev/null &
qemu_pid=$!
wait "$qemu_pid" || true
qemu_pid=""

cat "$results/output.log" 2>/dev/null || true
if [ ! -f "$results/status" ]; then
  echo "the kernel under qemu ended without the command's status; see $results/console.log" >&2
  tail -n 30 "$results/console.log" >&2 || true
  exit 1
fi
exit "$(cat "$results/status")"
