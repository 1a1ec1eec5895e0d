#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and runs its end-to-end
# test (tests/web/play_web_test.sh) in the system's chromium, headless,
# driven by playwright-core, which npm installs from tests/web/package.json
# into build-web/node. The Linux build of scripts/test.sh, when there, gives
# the content tools, the stock content and screen_places.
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

# The places the game draws at, from its layout: the Linux build's
# screen_places, or the same program built here.
screen_places=$host/screen_places
if [ ! -x "$screen_places" ]; then
  screen_places=build-web/screen_places
  c++ -std=c++20 -Isrc tests/support/screen_places.cpp -o "$screen_places"
fi

echo "== the game in the browser"
bash tests/web/play_web_test.sh build-web/dist build-web/stock "$node_folder" "$host/zubpack" \
  "$screen_places" build-web/web-test
