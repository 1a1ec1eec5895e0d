#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and runs its end-to-end
# test (tests/web/play_web_test.sh) in the system's chromium, headless,
# driven by playwright-core, which npm installs from tests/web/package.json
# into build-web/node. The Linux build of scripts/test.sh, when there, gives
# the content tools, the stock content and the test programs screen_places
# and game_rules (built otherwise in build-web/host, which needs the test
# set-up: bash scripts/setup.sh).
#
# usage: test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

host=build-web/host
host_args=()
if [ -f build/CMakeCache.txt ]; then
  host=build
  host_args=(--host-build build)
fi
bash scripts/build-web.sh "${host_args[@]}"

echo "== the test's node packages"
node_folder=build-web/node
mkdir -p "$node_folder"
cp tests/web/package.json tests/web/.npmrc "$node_folder/"
wanted=$(node -p 'require("./tests/web/package.json").dependencies["playwright-core"]')
installed=$(node -p "try { require('./$node_folder/node_modules/playwright-core/package.json').version } catch { '' }")
if [ "$installed" != "$wanted" ]; then
  (cd "$node_folder" && npm install --no-save --no-package-lock --ignore-scripts)
fi

# The places the game draws at and its rules (dealing, the rank file), from
# the game's own code: the test programs of the Linux build, built here in
# the host build when it has no tests.
if [ ! -x "$host/tests/screen_places" ] || [ ! -x "$host/tests/game_rules" ]; then
  cmake -S . -B "$host" -DZUB_TESTS=ON >/dev/null
  cmake --build "$host" -j"${ZUB_JOBS:-$(nproc)}" --target screen_places game_rules
fi

echo "== the game in the browser"
bash tests/web/play_web_test.sh build-web/dist build-web/stock "$node_folder" "$host/zubpack" \
  "$host/tests/screen_places" "$host/tests/game_rules" build-web/web-test
