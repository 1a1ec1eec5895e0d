#!/usr/bin/env bash
# The Windows library build keeps in its cache the folder it has just built
# (or used) and the one used before it, by modification time, removes this
# target's other folders and names them; folders of other targets stay.
#
# usage: library_cache_test.sh BUILD-LIBS.SH
set -uo pipefail
build_libs=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check NAME CURRENT "FOLDERS oldest first" "KEPT" "REMOVED"
check() {
  local name=$1 current=$2 folders=$3 kept=$4 removed=$5 cache="$work/$1" age=100 folder said
  mkdir -p "$cache"
  for folder in $folders; do
    mkdir "$cache/$folder"
    touch -d "-$age minutes" "$cache/$folder"
    age=$((age - 10))
  done
  said=$(ZUB_CACHE_DIR=$cache bash "$build_libs" --prune "$cache/$current" 2>&1) ||
    fail "$name: the prune failed: $said"
  local left
  left=$(cd "$cache" && ls -1 | LC_ALL=C sort | tr '\n' ' ')
  [ "$left" = "$kept " ] || fail "$name: left '$left', expected '$kept '"
  if [ -n "$removed" ]; then
    for folder in $removed; do
      [[ "$said" == *"$folder"* ]] || fail "$name: the removal of $folder is not said: $said"
    done
  else
    [ -z "$said" ] || fail "$name: said something with nothing removed: $said"
  fi
}

check only-one win64-b "win64-b" "win64-b" ""
check with-the-last win64-b "win64-a win64-b" "win64-a win64-b" ""
# The current folder is the oldest by time (an earlier key built again):
# kept, with the newest of the others; the rest go.
check older-ones win64-b "win64-a win64-b win64-c win64-d" "win64-b win64-d" "win64-a win64-c"
check other-targets win64-c "web-1 win64-a win64-b win64-c sources" "sources web-1 win64-b win64-c" "win64-a"

[ "$failures" -eq 0 ] && echo "library cache: every case passed"
exit $((failures > 0))
