#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The longer check of the Debian package (several minutes, not in CI; root, and Debian's mirror):
# builds the package, installs it with apt-get into a fresh Debian 12 chroot, starts the installed
# listener and pane host there as an ordinary user on a private Xvfb and session bus, saves a picture
# of that screen, quits both with the README's gdbus commands, purges the package (with the
# dependencies it brought) and lists what is left that was not there before the installation.
# The chroot: scripts/lib/fresh-chroot.sh.
#
# usage: scripts/chroot-check.sh [PNG]     (the picture; default build/screenshots/chroot-check.png)
set -euo pipefail
cd "$(dirname "$0")/.."
png="${1:-build/screenshots/chroot-check.png}"

bash scripts/setup.sh --tests # debootstrap
deb="$(bash scripts/package.sh)"
bash scripts/build.sh dev --target window_grab >&2
grab=build/dev/tests/integration/host/window_grab

source scripts/lib/fresh-chroot.sh
fresh_chroot check
cp "$deb" "$root/tmp/"
cp "$grab" "$root/tmp/window_grab"
apt_log="$PWD/build/chroot-apt.log"
: >"$apt_log"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

echo "== the check's own tools (Xvfb, dbus-daemon, gdbus) and a user, before the snapshot"
in_root apt-get update -q >>"$apt_log"
in_root apt-get install -y -q --no-install-recommends xvfb dbus-daemon libglib2.0-bin >>"$apt_log"
in_root useradd -m musician
snapshot() {
  in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp \
    -o -path /var/cache -o -path /var/log -o -path /var/lib/apt/lists \) -prune -o -print | sort
}
snapshot >"$root/tmp/before.txt"
installed() { in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'; }
packages_before=$(installed)

echo "== apt-get install ./$(basename "$deb")"
in_root sh -c "cd /tmp && apt-get install -y -q ./$(basename "$deb")" >>"$apt_log"
in_root dpkg-query -W -f='${Package} ${Version}: ${Status}\n' cuebolt
echo "$(($(installed) - packages_before - 1)) packages installed with it (dependencies and recommendations)"
echo "desktop entry, icon and metainfo:"
in_root sh -c 'ls /usr/share/applications/cuebolt.desktop /usr/share/icons/hicolor/scalable/apps/cuebolt.svg /usr/share/metainfo/*.xml' | sed 's/^/  /'

echo "== as musician: the installed listener and pane host on a private Xvfb and session bus"
cat >"$root/tmp/session.sh" <<'EOF'
set -euo pipefail
bundles=/usr/lib/cuebolt
listener=$bundles/Cuebolt.prefPane/Contents/Resources/CueboltListener.app/Contents/MacOS/CueboltListener
host="$bundles/System Preferences.app/Contents/MacOS/System Preferences"
work=$(mktemp -d)
mkfifo "$work/display" "$work/listener"
# A listener line without its date and time.
show() {
  local line="$1"
  [[ $line =~ ^[0-9-]+\ [0-9:.]+\ (.*)$ ]] && line="${BASH_REMATCH[1]}"
  echo "  listener: $line"
}
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
read -r number <"$work/display"
export DISPLAY=":$number"
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
echo "Xvfb $DISPLAY (pid $xvfb), dbus-daemon (pid $bus)"

"$listener" >"$work/listener" 2>&1 &
listener_pid=$!
exec 7<"$work/listener"
while IFS= read -r -t 30 line <&7; do
  show "$line"
  [[ $line == *"has started up."* ]] && break
done

"$host" "$bundles/Cuebolt.prefPane" >"$work/host.log" 2>&1 &
host_pid=$!
gdbus wait --session --timeout 30 com.apple.systempreferences
echo "the pane host (pid $host_pid) is on the bus"
# The window is mapped before it is painted: the picture is kept once two in a row agree.
/tmp/window_grab 0 "$work/previous.png"
for _ in $(seq 100); do
  /tmp/window_grab 0 /tmp/screen.png
  cmp -s /tmp/screen.png "$work/previous.png" && break
  cp /tmp/screen.png "$work/previous.png"
done

gdbus call --session -d com.apple.systempreferences -o /com/apple/systempreferences \
  -m org.freedesktop.Application.ActivateAction quit '[]' '{}' >/dev/null
wait "$host_pid" && echo "pane host quit over D-Bus: exit status 0"
gdbus emit --session --object-path /com/plexwerk/DistributedNotificationCenter \
  --signal com.plexwerk.DistributedNotificationCenter.Notification \
  "Cuebolt listener quit request" "com.plexwerk.cueboltlistener" "@a{sv} {}"
while IFS= read -r line <&7; do show "$line"; done
wait "$listener_pid" && echo "listener quit on its notification: exit status 0"
kill "$bus" "$xvfb"
wait "$xvfb" || true
rm -rf "$work"
EOF
in_root runuser -l musician -c 'bash /tmp/session.sh'
mkdir -p "$(dirname "$png")"
cp "$root/tmp/screen.png" "$png"
echo "screen picture: $png"

echo "== apt-get purge --autoremove cuebolt"
in_root apt-get purge -y -q --autoremove cuebolt >>"$apt_log"
in_root dpkg-query -W -f='${Package}: ${Status}\n' cuebolt 2>&1 || true
snapshot >"$root/tmp/after.txt"
in_root sh -c 'cat /var/lib/dpkg/info/*.list' | sort -u >"$root/tmp/owned.txt"
# New paths that no installed package owns: ours would be among them.
comm -13 "$root/tmp/before.txt" "$root/tmp/after.txt" | comm -23 - "$root/tmp/owned.txt" >"$root/tmp/left.txt"
echo "== left behind, apt's output in $apt_log"
echo "of ours, outside the user's home:"
grep -v '^/home/' "$root/tmp/left.txt" | grep -i -e cuebolt -e plexwerk | sed 's/^/  /' || echo "  nothing"
echo "in musician's home (the user's own settings, which the package never deletes):"
grep '^/home/' "$root/tmp/left.txt" | sed 's/^/  /'
echo "of the dependencies: $(grep -vc '^/home/' "$root/tmp/left.txt") paths their maintainer scripts made, under" \
  "$(grep -v '^/home/' "$root/tmp/left.txt" | cut -d/ -f2-3 | sort -u | sed 's|^|/|' | tr '\n' ' ')"
echo "packages that came with it and stay (installed packages recommend them, so autoremove keeps them):"
echo "  $(($(installed) - packages_before))"
echo "== gone that was there before:"
comm -23 "$root/tmp/before.txt" "$root/tmp/after.txt" | sed 's/^/  /' | grep . || echo "  nothing"
