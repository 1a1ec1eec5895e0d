#!/usr/bin/env bash
# README's commands on a newcomer's machine: a minimal Debian 12 made with
# debootstrap in a scratch folder, a new user with sudo and a clone of the
# current commit in its home. As that user, logged in with `su -` (no locale,
# no XDG_RUNTIME_DIR, as a fresh login has), it runs the test command, then
# the play command until the game's window shows on an X server of its own,
# and ends the game with SIGTERM (status 0 expected). With --root the same as
# root, with no user made; with --commit another commit than the current one
# (an earlier one, to see what a change mends).
#
# It prints each step's time and result, and the test command's own step
# times; the full output of every step is kept in the cache folder
# (fresh-machine-logs/user/, or root/). Whatever it started, mounted or
# made is taken down however it ends. The bootstrapped base is kept in the cache for the next
# run, beside the Windows libraries; the machine made from it is not.
#
# Run it before a change to the set-up, the test command or the Windows
# build lands. It needs root and a quarter of an hour or more, and is not a
# step of the test command. ZUB_JOBS is handed on to the test command.
#
# usage: fresh-machine.sh [--root] [--commit REVISION]
set -euo pipefail
# Every step in a process group of its own, so that taking down ends it whole.
set -m
cd "$(dirname "$0")/.."
repo=$PWD

as_root=0
revision=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --root) as_root=1; shift ;;
    --commit) revision=${2:?usage: fresh-machine.sh [--root] [--commit REVISION]}; shift 2 ;;
    *) echo "usage: fresh-machine.sh [--root] [--commit REVISION]" >&2; exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine: needs root (debootstrap, mounts, chroot): sudo bash scripts/fresh-machine.sh" >&2
  exit 1
fi
for tool in debootstrap chroot git tar mount umount; do
  command -v "$tool" >/dev/null ||
    { echo "fresh-machine: $tool is missing (apt-get install debootstrap)" >&2; exit 1; }
done

suite=bookworm
included=sudo,git,ca-certificates
user=newcomer
cache_root=${ZUB_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zub}
commit=$(git rev-parse --verify "$revision^{commit}") ||
  { echo "fresh-machine: no commit $revision" >&2; exit 2; }
[ "$revision" != HEAD ] || [ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "fresh-machine: the worktree has uncommitted changes; the machine gets commit ${commit:0:12} without them"

# --- the Debian mirror, from the machine's apt sources ---------------------

# sources_lines: "URI SUITE" for every deb source the machine's apt knows,
# in both formats (one-line .list files and deb822 .sources files).
sources_lines() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\).*/\2 \3/p' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() { if (types ~ /(^| )deb( |$)/) for (u in uris) for (s in suites) print uris[u], suites[s]; delete uris; delete suites; types = "" }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); split($0, uris, /[[:space:]]+/) }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); split($0, suites, /[[:space:]]+/) }
      END { flush() }' "$file"
  done
}
mirror_of() { sources_lines | awk -v s="$1" '$2 == s { print $1; exit }'; }
mirror=$(mirror_of "$suite")
security=$(mirror_of "$suite-security")
[ -n "$mirror" ] || { echo "fresh-machine: the machine's apt sources name no mirror of $suite" >&2; exit 1; }
# The logs of the last run of each kind, so that one as root and one as a
# user may run at once.
logs="$cache_root/fresh-machine-logs/$([ "$as_root" = 1 ] && echo root || echo user)"
echo "fresh-machine: Debian 12 ($suite, minbase with $included) from $mirror; commit ${commit:0:12}; as $([ "$as_root" = 1 ] && echo root || echo "a new user with sudo")${ZUB_JOBS:+; ZUB_JOBS=$ZUB_JOBS}"

# --- steps, their times and the summary --------------------------------------

mkdir -p "$logs"
rm -f "$logs"/*.log
log_place="the cache's fresh-machine-logs/${logs##*/}"
summary=()
started_all=$SECONDS
# run_step NAME LOG COMMAND...: runs COMMAND with its output in LOG, prints
# its time and result; a failing step ends the run (after its log's end).
# In the background, where errexit holds inside the step's functions and a
# signal reaches the traps at once.
step_pid=""
run_step() {
  local name=$1 log=$2 started=$SECONDS status=0; shift 2
  echo "== $name"
  step_name=$name step_started=$started
  "$@" >"$logs/$log" 2>&1 &
  step_pid=$!
  wait "$step_pid" || status=$?
  step_pid=""
  local line
  line=$(printf '%6d s  %-6s %s' $((SECONDS - started)) "$([ "$status" = 0 ] && echo ok || echo "FAILED ($status)")" "$name")
  summary+=("$line")
  echo "$line"
  if [ "$status" != 0 ]; then
    echo "-- the end of its output (all of it in $log_place/$log):"
    tail -n 60 "$logs/$log" | sed -e "s#$scratch#<machine>#g"
    exit "$status"
  fi
}

# --- taking it down ----------------------------------------------------------

scratch=""
machine=""
# The mount points under the scratch folder (the machine's binds, and what
# debootstrap mounts in the base it makes), deepest first.
mounts_inside() {
  [ -n "$scratch" ] || return 0
  awk '{ print $5 }' /proc/self/mountinfo | while read -r point; do
    point=$(printf '%b' "$point") # mountinfo writes spaces and the like as octal escapes
    case "$point" in "$scratch"/*) echo "$point" ;; esac
  done | sort -r
}
# The processes that run in the machine or the base being made (their root
# lies in the scratch folder).
processes_inside() {
  local entry
  for entry in /proc/[0-9]*; do
    case "$(readlink "$entry/root" 2>/dev/null)" in "$scratch"/*) echo "${entry#/proc/}" ;; esac
  done
  return 0
}
take_down() {
  local status=$? pids point
  trap - EXIT INT TERM HUP
  # Every part of it runs, whatever fails on the way (a process gone already).
  set +e
  [ -n "$scratch" ] || exit "$status"
  [ -z "${base:-}" ] || rm -f "$base.$$.partial"
  if [ -n "$step_pid" ]; then
    kill -TERM -- "-$step_pid" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 -- "-$step_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$step_pid" 2>/dev/null
    summary+=("$(printf '%6d s  %-6s %s' $((SECONDS - step_started)) stopped "$step_name")")
  fi
  # TERM for five seconds, then KILL, until none is left: a test suite
  # that is ending may start a few more.
  for round in $(seq 20); do
    mapfile -t pids < <(processes_inside)
    [ ${#pids[@]} -eq 0 ] && break
    kill -"$([ "$round" -le 10 ] && echo TERM || echo KILL)" "${pids[@]}" 2>/dev/null
    sleep 0.5
  done
  # Deepest first; a mount still busy is tried again while the last
  # processes go, then detached.
  for _ in $(seq 20); do
    [ -z "$(mounts_inside)" ] && break
    while read -r point; do umount "$point" 2>/dev/null; done < <(mounts_inside)
    [ -z "$(mounts_inside)" ] || sleep 0.5
  done
  while read -r point; do umount -l "$point" 2>/dev/null; done < <(mounts_inside)
  if [ -n "$(mounts_inside)" ]; then
    echo "fresh-machine: something is still mounted in the scratch folder; it is left as it is:" >&2
    mounts_inside | sed -e "s#$scratch#<scratch>#" >&2
    [ "$status" = 0 ] && status=1
  else
    rm -rf --one-file-system "$scratch"
    echo "fresh-machine: taken down (nothing mounted, the machine removed)"
  fi
  [ ${#summary[@]} -eq 0 ] || { echo "== steps"; printf '%s\n' "${summary[@]}"; }
  printf '%6d s  %s\n' $((SECONDS - started_all)) "$([ "$status" = 0 ] && echo "all steps passed" || echo "FAILED")"
  exit "$status"
}
trap take_down EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/zub-fresh-machine.XXXXXX")
machine="$scratch/root"

# --- the base: bootstrapped once, kept in the cache --------------------------

base="$cache_root/debian-$suite-minbase-$(echo "$mirror $included" | sha256sum | cut -c1-12).tar"
bootstrap_base() {
  local partial="$scratch/base"
  debootstrap --variant=minbase --include="$included" "$suite" "$partial" "$mirror"
  # Under a name of its own until whole: another run may be making one too.
  tar --numeric-owner -C "$partial" -cf "$base.$$.partial" .
  mv "$base.$$.partial" "$base"
  rm -rf --one-file-system "$partial"
}
unpack_base() {
  mkdir "$machine"
  tar --numeric-owner -C "$machine" -xpf "$base"
}
if [ -f "$base" ]; then
  run_step "Debian 12 base (kept from an earlier run)" base.log unpack_base
else
  mkdir -p "$cache_root"
  run_step "Debian 12 base (debootstrap, kept for the next run)" base.log bootstrap_base
  run_step "Debian 12 base unpacked" unpack.log unpack_base
fi

# --- the machine -------------------------------------------------------------

# The binds each bound private at once, so that what is mounted under one
# (dev/pts under dev) does not spread to the machine's own tree.
mount_system() {
  local point
  for point in proc sys dev dev/pts dev/shm; do
    mkdir -p "$machine/$point"
    mount --bind "/$point" "$machine/$point"
    mount --make-private "$machine/$point"
  done
}

# The machine: its apt sources (the same mirror, as a stock installation
# has), name resolution, the certificate authorities of the network, and
# the user with sudo. It shares the network, and
# with it the abstract X sockets, with this machine: the display numbers
# from which xvfb-run -a starts are marked taken in its /tmp, up to a number
# of its own, so that its servers do not collide with ones of this machine
# (or of another such run) it cannot see.
prepare_machine() {
  {
    echo "deb $mirror $suite main"
    echo "deb $mirror $suite-updates main"
    [ -z "$security" ] || echo "deb $security $suite-security main"
  } >"$machine/etc/apt/sources.list"
  cp /etc/resolv.conf "$machine/etc/resolv.conf"
  printf '127.0.0.1 localhost\n127.0.1.1 %s\n' "$(hostname)" >"$machine/etc/hosts"
  # Certificate authorities this machine's administrator added (a network
  # whose proxy signs with its own) are the network's, not the machine's:
  # the new machine trusts them too, in its system bundle and in npm's.
  local added=(/usr/local/share/ca-certificates/*.crt)
  if [ -e "${added[0]}" ]; then
    mkdir -p "$machine/usr/local/share/ca-certificates"
    cp "${added[@]}" "$machine/usr/local/share/ca-certificates/"
    chroot "$machine" update-ca-certificates >/dev/null
    echo "cafile=/etc/ssl/certs/ca-certificates.crt" >"$machine/etc/npmrc"
  fi
  local display
  for display in $(seq 99 $((300 + RANDOM % 600))); do echo "         1" >"$machine/tmp/.X$display-lock"; done
  if [ "$as_root" = 0 ]; then
    chroot "$machine" useradd --create-home --shell /bin/bash --groups sudo "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$machine/etc/sudoers.d/$user"
    chmod 0440 "$machine/etc/sudoers.d/$user"
  fi
}
run_step "binds of /proc, /sys, /dev, /dev/pts, /dev/shm" mounts.log mount_system
run_step "apt sources, name resolution, certificates$([ "$as_root" = 0 ] && echo ", the user with sudo")" machine.log prepare_machine

login=$([ "$as_root" = 1 ] && echo root || echo "$user")
home=$([ "$as_root" = 1 ] && echo /root || echo "/home/$user")
# as_login COMMAND: COMMAND in a login shell of the machine's user, with
# only what a fresh login has (and ZUB_JOBS, when given).
as_login() { chroot "$machine" su - "$login" -c "${ZUB_JOBS:+export ZUB_JOBS=$ZUB_JOBS; }$1"; }

clone_commit() {
  git clone --quiet --no-hardlinks --no-checkout "$repo" "$machine$home/zub"
  git -C "$machine$home/zub" checkout --quiet --detach "$commit"
  git -C "$machine$home/zub" remote remove origin
  chroot "$machine" chown -R "$login:" "$home/zub"
  as_login 'cd zub && git log -1 --format="%h %s"'
}
run_step "clone of commit ${commit:0:12} into the home of $login" clone.log clone_commit

run_step "the test command, bash scripts/test.sh, as $login" test.log as_login 'cd zub && bash scripts/test.sh'
echo "-- its steps:"
sed -n '/^ *[0-9]\+ s  /p' "$logs/test.log" | sed -e 's/^/   /'

# The play command on an X server of the machine, until the game's window
# shows; then SIGTERM, which the game answers as Quit (status 0).
title="ZUB the ultimate scene game 0.1uc"
play_until_window() {
  as_login 'exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/play-display 2>/tmp/play-xvfb.log' &
  local display="" game="" deadline=$((SECONDS + 30))
  until display=$(cat "$machine/tmp/play-display" 2>/dev/null) && [ -n "$display" ]; do
    [ $SECONDS -lt $deadline ] || { echo "waited 30 s for the X server"; return 1; }
    sleep 0.2
  done
  echo "X server on display :$display"
  as_login "cd zub && DISPLAY=:$display exec bash scripts/play.sh" &
  local play=$!
  deadline=$((SECONDS + 900))
  until as_login "DISPLAY=:$display xwininfo -root -tree" 2>/dev/null | grep -qF "\"$title\":"; do
    if ! kill -0 "$play" 2>/dev/null; then
      local status=0
      wait "$play" || status=$?
      echo "the play command ended (status $status) before the window showed"
      return 1
    fi
    [ $SECONDS -lt $deadline ] || { echo "waited 900 s for the game's window"; return 1; }
    sleep 1
  done
  echo "the game's window shows"
  for entry in /proc/[0-9]*; do
    [ "$(readlink "$entry/root" 2>/dev/null)" = "$machine" ] &&
      [ "$(cat "$entry/comm" 2>/dev/null)" = zub ] && game=${entry#/proc/}
  done
  [ -n "$game" ] || { echo "no process of the game found"; return 1; }
  kill -TERM "$game"
  local status=0
  wait "$play" || status=$?
  echo "the game ended on SIGTERM with status $status"
  [ "$status" = 0 ]
}
run_step "the play command, bash scripts/play.sh, until the window shows, then SIGTERM" play.log play_until_window
