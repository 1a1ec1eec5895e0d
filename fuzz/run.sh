#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a bounded time from its seed
# corpus: run.sh BUILD_DIR SECONDS. New inputs go to a scratch folder, so
# the seeds in the repository stay as they are. Fails on the first finding.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR SECONDS}
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

found=0
for harness in "$build"/fuzz/*_fuzz; do
  [ -x "$harness" ] || continue
  name=$(basename "$harness" _fuzz)
  mkdir -p "$scratch/$name"
  seeds="$here/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  echo "-- $name: $seconds s"
  if ! "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$scratch/$name-" -print_final_stats=1 \
       "$scratch/$name" $seeds > "$scratch/$name.log" 2>&1; then
    echo "!! $name found a fault:"
    tail -n 60 "$scratch/$name.log"
    found=1
  else
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$scratch/$name.log" || true
  fi
done
exit $found
