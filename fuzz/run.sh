#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a bounded time from its seed
# corpus, JOBS harnesses at a time, each on a processor of its own:
#
#   run.sh BUILD_DIR SECONDS [JOBS]
#
# New inputs and the harnesses' files go to a scratch folder (in memory
# where the machine has one), removed however a harness ends, so the seeds
# in the repository stay as they are. An input that makes a harness fail is
# kept in BUILD_DIR/fuzz/findings. Fails when any harness finds a fault.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR SECONDS [JOBS]}
seconds=${2:-20}
jobs=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
findings=$build/fuzz/findings

base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
scratch=$(mktemp -d "$base/zub-fuzz-${ZUB_TEST_RUN:-run}.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# run_one HARNESS: one harness for its time; its report in one piece.
run_one() {
  local harness=$1 name seeds report
  name=$(basename "$harness" _fuzz)
  mkdir -p "$scratch/$name/new" "$scratch/$name/files"
  seeds="$here/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  # shellcheck disable=SC2086 # no seed folder: no argument
  if TMPDIR="$scratch/$name/files" "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$scratch/$name/finding-" -print_final_stats=1 \
       "$scratch/$name/new" $seeds > "$scratch/$name.log" 2>&1; then
    report="-- $name: $seconds s"$'\n'$(grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$scratch/$name.log" || true)
  else
    touch "$scratch/$name.failed"
    mkdir -p "$findings"
    local kept=""
    for finding in "$scratch/$name"/finding-*; do
      [ -e "$finding" ] || continue
      cp "$finding" "$findings/$name-${finding##*/finding-}"
      kept+=" $findings/$name-${finding##*/finding-}"
    done
    report="!! $name found a fault${kept:+; the input is kept:$kept}"$'\n'$(tail -n 60 "$scratch/$name.log")
  fi
  printf '%s\n' "$report"
}

harnesses=()
for harness in "$build"/fuzz/*_fuzz; do
  [ -x "$harness" ] && harnesses+=("$harness")
done
[ ${#harnesses[@]} -gt 0 ] || { echo "no fuzz harnesses in $build/fuzz"; exit 1; }
echo "${#harnesses[@]} harnesses, $seconds s each, $jobs at a time"
for harness in "${harnesses[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$harness" &
done
wait

failed=("$scratch"/*.failed)
[ -e "${failed[0]}" ] && exit 1
exit 0
