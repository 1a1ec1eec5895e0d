#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the tests (window tests under a virtual X server), the Windows build with
# its suites under Wine (scripts/test-windows.sh), the browser build with
# its end-to-end test in headless chromium (scripts/test-web.sh), the same tests built
# with clang's AddressSanitizer and UndefinedBehaviorSanitizer in a tree that
# also builds the fuzz harnesses, a short run of every fuzz harness, and at
# the end a check that the run left no process running and no scratch
# folder behind.
#
# ZUB_JOBS sets how many jobs run at once (by default one per processor),
# ZUB_QUICK=1 stops after the first tree's tests, ZUB_FUZZ_SECONDS sets each
# harness's time (20 s).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${ZUB_JOBS:-$(nproc)}

# Each step says its name as it starts; the end lists what took how long.
step_times=()
step() {
  [ -n "${step_name:-}" ] && step_times+=("$(printf '%6d s  %s' $((SECONDS - step_started)) "$step_name")")
  step_name=$1 step_started=$SECONDS
  [ "$1" = end ] || echo "== $1"
}

step "set-up"
bash scripts/setup.sh

# The run's mark and scratch room. Every process the suite starts carries
# ZUB_TEST_RUN in its environment, and every scratch folder it makes lies in
# the run's own temporary folder (or, in /dev/shm, carries the run's id in
# its name): the check at the end finds what this run left, and nothing of
# other runs on the same machine.
run_id="zub-test-$(date +%Y%m%d-%H%M%S)-$$"
# A login with no XDG_RUNTIME_DIR of its own (su -, ssh, cron, a container)
# has the sound library make its runtime folder in TMPDIR the first time a
# program opens sound, where the check below would find it: the run gets a
# runtime folder of its own, apart from its scratch, removed at the end.
own_runtime=""
runtime=${XDG_RUNTIME_DIR:-}
if [ -z "$runtime" ] || [ ! -d "$runtime" ] || [ ! -O "$runtime" ] || [ ! -w "$runtime" ]; then
  own_runtime=$(mktemp -d "${TMPDIR:-/tmp}/zub-runtime.XXXXXX")
  export XDG_RUNTIME_DIR=$own_runtime
fi
run_folder=$(mktemp -d "${TMPDIR:-/tmp}/$run_id.XXXXXX")
export ZUB_TEST_RUN=$run_id TMPDIR=$run_folder
leftovers() {
  local status=0
  env -u ZUB_TEST_RUN bash scripts/test_leftovers.sh "$run_id" "$run_folder" || status=$?
  [ -z "$own_runtime" ] || rm -rf "$own_runtime"
  return "$status"
}
checked=0
# A run that fails still ends what it started and removes its scratch.
trap '[ "$checked" = 1 ] || leftovers >&2 || true' EXIT

# -noreset: the server stays as it is while the tests' clients come and go
# (a server resetting when its last client leaves turns away those that come meanwhile).
xvfb() { xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$@"; }

step "layers: every include of src/ keeps to the layer table of docs/ARCHITECTURE.md"
bash scripts/check-layers.sh

step "build"
# The options on: a build folder that scripts/play.sh configured has them off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_TESTS=ON -DZUB_BENCH=ON
cmake --build build -j"$jobs"

step "tests"
xvfb ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

if [ "${ZUB_QUICK:-0}" != 1 ]; then
  step "Windows: the cross-built libraries, the build, its suites and the game under Wine"
  ZUB_JOBS=$jobs bash scripts/test-windows.sh

  step "browser: the libraries for emscripten, the page and the game in headless chromium"
  ZUB_JOBS=$jobs bash scripts/test-web.sh

  step "sanitized build (clang, AddressSanitizer and UndefinedBehaviorSanitizer) with the fuzz harnesses"
  # What start-up loads lives for the whole run by design, so leaks are not
  # findings; the build runs the sanitized tools too.
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  # -O1 and line tables only, as the sanitizers' and libFuzzer's makers
  # advise: what a report needs, in a fifth less build time than -O2 -g.
  sanitized_flags="-O1 -gline-tables-only -DNDEBUG"
  CC=clang CXX=clang++ cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$sanitized_flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$sanitized_flags" \
    -DZUB_SANITIZE=ON -DZUB_FUZZ=ON -DZUB_BENCH=OFF
  cmake --build build-san -j"$jobs"
  step "sanitized tests"
  xvfb ctest --test-dir build-san --output-on-failure -j"$jobs" --timeout 900

  step "fuzz harnesses, a short run each"
  bash fuzz/run.sh build-san "${ZUB_FUZZ_SECONDS:-20}" "$jobs"
fi

step "leftovers"
checked=1
leftovers
step end
printf '%s\n' "${step_times[@]}"
echo "== all tests passed in $SECONDS s"
