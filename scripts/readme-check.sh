#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The longest check (well over an hour on two cores; root and Debian's mirror; not in CI): every command
# of README.md's sh blocks, read from the README itself, in its order and exactly as written, run as
# root in a fresh Debian 12 chroot (scripts/lib/fresh-chroot.sh) where the reader has done one thing
# before: installed git and cloned this checkout's HEAD into /root/cuebolt. Comment lines are skipped.
# Where a terminal and a desktop session differ from a script, the commands run the way the README says:
# - up to the installed listener, there is no display or session bus (a fresh headless machine); the
#   installed listener and everything after it run "in your desktop session": an Xvfb and a session
#   bus started here for them, with DISPLAY and DBUS_SESSION_BUS_ADDRESS set;
# - the pane host stays in the foreground until it is told to quit: it runs as in a second terminal
#   (in the background; its exit status and duration are shown when it ends);
# - each gdbus example runs once what it talks to is on the bus (gdbus wait), and after the listener's
#   quit request the check waits for the listener to end;
# - `journalctl ... -f` follows forever: it runs under `timeout 20` (exit status 124 is its end);
# - apt-get's "Do you want to continue? [Y/n]" is answered "y", as the reader would.
# Each command's output goes to LOG_DIR/NN.log; the transcript on standard output shows each command, its
# exit status, its duration and the last lines of its output, then a summary and the total time.
# On exit everything still running in the chroot is ended, and the chroot is unmounted and removed.
#
# usage: nice -n 19 scripts/readme-check.sh [--only REGEX] [LOG_DIR]   (default build/readme-check)
#   --only REGEX   only the commands that match (extended regex), still in the README's order: a rerun
set -euo pipefail
cd "$(dirname "$0")/.."
only=""
if [ "${1:-}" = --only ]; then
  only="$2"
  shift 2
fi
logs="$(realpath -m "${1:-build/readme-check}")"
rm -rf "$logs"
mkdir -p "$logs"

# The README's commands, NUL-separated: the lines of each ```sh block less its fence's indentation,
# a line ending in a backslash joined to the next, comment lines and blank lines skipped.
mapfile -d '' commands < <(awk '
  match($0, /^[[:space:]]*```sh[[:space:]]*$/) { inblock = 1; indent = index($0, "`") - 1; next }
  inblock && /^[[:space:]]*```[[:space:]]*$/ { inblock = 0; next }
  inblock {
    line = substr($0, indent + 1)
    if (pending == "" && (line ~ /^[[:space:]]*#/ || line ~ /^[[:space:]]*$/)) next
    pending = (pending == "" ? line : pending "\n" line)
    if (line ~ /\\$/) next
    printf "%s%c", pending, 0
    pending = ""
  }' README.md)

source scripts/lib/fresh-chroot.sh
check_start=$(date +%s)
fresh_chroot readme
echo "chroot: $root (Debian $(cat "$root/etc/debian_version"), minbase); logs: $logs"
# A root login's environment on a fresh machine.
reader=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 TERM=xterm
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
session=()
in_root() { chroot "$root" /usr/bin/env -i "${reader[@]}" "${session[@]}" "$@"; }

echo "== what the reader did first: apt-get install git, git clone (HEAD $(git rev-parse --short HEAD))"
{
  in_root apt-get update
  in_root apt-get install -y git
} >"$logs/00-git.log" 2>&1
git clone -q "$PWD" "$root/root/cuebolt"
in_root git -C /root/cuebolt log -1 --format='  /root/cuebolt at %h %s'

elapsed() {
  local seconds=$(($2 - $1))
  printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}
# The entry of a command that ended: its exit status, its duration, the last lines of its output.
report() {
  local number="$1" status="$2" start="$3" end="$4" log="$logs/$1.log"
  echo "     exit $status after $(elapsed "$start" "$end")   ($(wc -l <"$log") lines in $log)"
  tail -n 6 "$log" | cut -c1-200 | sed 's/^/     | /'
  summary+=("$(printf '%s  exit %-3s %8s  %s' "$number" "$status" "$(elapsed "$start" "$end")" "${5%%$'\n'*}")")
}
# Runs one command as the reader typed it, in the clone, its output in LOG_DIR/NN.log; apt-get's
# question is answered yes.
run() {
  local number="$1" command="$2" answer=""
  [[ $command == apt-get\ * ]] && answer=y
  in_root /bin/bash -c "cd /root/cuebolt && $command" <<<"$answer" >"$logs/$number.log" 2>&1
}

start_session() {
  echo "== the desktop session for what follows: Xvfb and a session bus"
  mkfifo "$root/tmp/display-number"
  in_root Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$root/tmp/display-number" \
    >"$logs/session-xvfb.log" 2>&1 &
  local number address
  read -r number <"$root/tmp/display-number"
  address="$(in_root dbus-daemon --session --fork --print-address=1 | head -n 1)"
  session=(DISPLAY=":$number" DBUS_SESSION_BUS_ADDRESS="$address")
  echo "   ${session[*]}"
}
# Waits for a name on the session bus before a gdbus example talks to it.
wait_for_name() {
  in_root gdbus wait --session --timeout 60 "$1" || echo "   $1 did not appear on the session bus within 60 s"
}
listener_pid() {
  local pid
  for pid in $(processes_in_chroot); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = CueboltListener ] && echo "$pid"
  done
  return 0
}

# Commands in a second terminal: number -> pid of the job, and their start times.
declare -A terminal_pid terminal_start terminal_command
# Shows the entry of each second-terminal command that has ended (with "wait": waits at most 30 s).
reap_terminals() {
  local number status
  for number in "${!terminal_pid[@]}"; do
    [ "${1:-}" = wait ] && timeout 30 tail --pid="${terminal_pid[$number]}" -f /dev/null
    kill -0 "${terminal_pid[$number]}" 2>/dev/null && continue
    status=0
    wait "${terminal_pid[$number]}" || status=$?
    echo "[$number] (second terminal) ended: ${terminal_command[$number]%%$'\n'*}"
    report "$number" "$status" "${terminal_start[$number]}" "$(date +%s)" "${terminal_command[$number]} (second terminal)"
    unset "terminal_pid[$number]"
  done
}

summary=()
failed=0
background=""
index=0
for command in "${commands[@]}"; do
  index=$((index + 1))
  number=$(printf '%02d' "$index")
  if [ -n "$only" ] && ! grep -Eq -- "$only" <<<"$command"; then
    continue
  fi
  if [ ${#session[@]} -eq 0 ] && [[ $command =~ ^(/usr/lib/cuebolt/|gdbus|journalctl) ]]; then
    start_session
  fi
  case "$command" in
    gdbus\ call*com.apple.systempreferences*) wait_for_name com.apple.systempreferences ;;
    gdbus\ emit*quit\ request*) wait_for_name com.plexwerk.cueboltlistener ;;
  esac
  shown="$command"
  [[ $command == journalctl*-f* ]] && command="timeout 20 $command" && shown="$command"
  echo
  echo "[$number] \$ ${shown//$'\n'/$'\n'     }"
  start=$(date +%s)
  if [[ $command == *MacOS/System\\\ Preferences\ * ]]; then
    run "$number" "$command" &
    terminal_pid[$number]=$!
    terminal_start[$number]=$start
    terminal_command[$number]=$command
    echo "     (left running, as in a second terminal)"
    continue
  fi
  status=0
  run "$number" "$command" || status=$?
  end=$(date +%s)
  [ "$status" -eq 0 ] || [[ $command == timeout\ * && $status -eq 124 ]] || failed=$((failed + 1))
  report "$number" "$status" "$start" "$end" "$shown"
  case "$command" in
    gdbus\ call*quit*) reap_terminals wait ;;
    gdbus\ emit*quit\ request*)
      pid="$(listener_pid)"
      if [ -n "$pid" ] && ! timeout 30 tail --pid="$pid" -f /dev/null; then
        echo "     the listener (pid $pid) still runs 30 s after its quit request"
        failed=$((failed + 1))
      else
        echo "     the listener has ended"
      fi
      if [ -n "$background" ]; then
        echo "     the last lines of the listener's output ([$background]):"
        tail -n 4 "$logs/$background.log" | cut -c1-200 | sed 's/^/     | /'
      fi
      ;;
    *'&')
      background=$number
      echo "     (runs on in the background)"
      ;;
  esac
  reap_terminals
done
for number in "${!terminal_pid[@]}"; do
  echo "[$number] (second terminal) still running at the end: ended by the teardown"
  failed=$((failed + 1))
done

echo
echo "== summary: ${#summary[@]} commands, $failed failed, total $(elapsed "$check_start" "$(date +%s)")"
printf '%s\n' "${summary[@]}"
[ "$failed" -eq 0 ]
