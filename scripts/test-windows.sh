#!/usr/bin/env bash
# Builds the Windows version (scripts/build-windows.sh) and runs its tests
# under Wine in a virtual X display: every null-backend suite, the game's
# end-to-end test and the installer test, through ctest. The Linux build of
# scripts/test.sh, when there, gives the content tools and stock content.
#
# usage: test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

host_args=()
if [ -f build/CMakeCache.txt ]; then
  host_args=(--host-build build)
fi
bash scripts/build-windows.sh "${host_args[@]}"

echo "== Windows tests under Wine"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" \
  ctest --test-dir build-windows --output-on-failure -j"${ZUB_JOBS:-$(nproc)}" --timeout 900
echo "== Windows tests passed"
