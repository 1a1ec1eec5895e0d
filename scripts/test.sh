#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the tests (window tests under a virtual X server), the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of
# every fuzz harness.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
bash scripts/setup.sh

echo "== build"
# The options on: a build folder that scripts/play.sh configured has them off.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_TESTS=ON -DZUB_BENCH=ON
cmake --build build -j"$jobs"

echo "== tests"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

if [ "${ZUB_QUICK:-0}" != 1 ]; then
  echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
  # What start-up loads lives for the whole run by design, so leaks are not
  # findings; the build runs the sanitized tools too.
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZUB_SANITIZE=ON -DZUB_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900

  if [ -f fuzz/CMakeLists.txt ]; then
    echo "== fuzz harnesses, a short run each"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZUB_FUZZ=ON -DZUB_TESTS=OFF -DZUB_BENCH=OFF -DZUB_CONTENT=OFF
    cmake --build build-fuzz -j"$jobs"
    bash fuzz/run.sh build-fuzz "${ZUB_FUZZ_SECONDS:-20}"
  fi
fi
echo "== all tests passed"
