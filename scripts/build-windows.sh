#!/usr/bin/env bash
# Builds ZUB for 64-bit Windows on Debian 12, in build-windows/:
#   1. installs what is missing (scripts/setup.sh --windows);
#   2. cross-builds the libraries from Debian's source packages into the
#      cache, once (scripts/windows/build-libs.sh);
#   3. a Linux build of the content tools and the stock content
#      (build-windows/host, or the build folder given with --host-build);
#   4. the Windows programs, test suites and dist with the toolchain file.
# Leaves build-windows/dist/zub-<version>-win64.zip and
# zub-<version>-win64-setup.exe.
#
# usage: build-windows.sh [--host-build DIR] [--no-tests]
# ZUB_JOBS sets how many jobs build at once (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

host_build="$root/build-windows/host"
tests=ON
while [ $# -gt 0 ]; do
  case "$1" in
    --host-build) host_build=$(realpath -m "$2"); shift 2 ;;
    --no-tests) tests=OFF; shift ;;
    *) echo "usage: build-windows.sh [--host-build DIR] [--no-tests]" >&2; exit 2 ;;
  esac
done
jobs=${ZUB_JOBS:-$(nproc)}
started=$SECONDS

bash scripts/setup.sh --windows

source scripts/cross-build-steps.sh
cross_libraries
# zub_content also writes assets/, which the Windows sound test plays.
cross_host_build "$host_build" zubicon zubpack zub_content

echo "== Windows build"
cross_fresh build-windows
cmake "${fresh[@]}" -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_WIN64_PREFIX="$prefix" -DZUB_HOST_BUILD="$host_build" \
  -DZUB_TESTS="$tests"
cmake --build build-windows -j"$jobs"

echo "== built in $((SECONDS - started)) s:"
ls -l build-windows/dist/*.zip build-windows/dist/*-setup.exe
