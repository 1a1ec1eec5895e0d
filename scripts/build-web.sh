#!/usr/bin/env bash
# Builds ZUB for the browser on Debian 12, in build-web/:
#   1. installs what is missing (scripts/setup.sh --web);
#   2. builds the libraries for emscripten from Debian's source packages
#      into the cache, once (scripts/windows/build-libs.sh --target web);
#   3. a Linux build of the content tools and the stock content
#      (build-web/host, or the build folder given with --host-build);
#   4. the game and its page with the emscripten toolchain file.
# Leaves build-web/dist/: index.html and what it loads, for any static web
# server as it is (scripts/play-web.sh serves it here).
#
# usage: build-web.sh [--host-build DIR]
# ZUB_JOBS sets how many jobs build at once (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

host_build="$root/build-web/host"
while [ $# -gt 0 ]; do
  case "$1" in
    --host-build) host_build=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: build-web.sh [--host-build DIR]" >&2; exit 2 ;;
  esac
done
jobs=${ZUB_JOBS:-$(nproc)}
started=$SECONDS

bash scripts/setup.sh --web

source scripts/cross-build-steps.sh
cross_libraries --target web
cross_host_build "$host_build" zubicon zubpack zub_content

echo "== browser build"
cross_fresh build-web
# Optimized for size: the page is downloaded at every first visit, and
# the frame's work is a small part of the frame either way.
cmake "${fresh[@]}" -S . -B build-web -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-emscripten.cmake" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DZUB_WEB_PREFIX="$prefix" -DZUB_HOST_BUILD="$host_build"
cmake --build build-web -j"$jobs"

echo "== built in $((SECONDS - started)) s: build-web/dist/"
ls -l build-web/dist/
