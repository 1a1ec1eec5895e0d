#!/usr/bin/env bash
# Installs what building and playing need, builds the game, its tools and
# the stock content (no tests, benchmarks or examples), and starts the game
# from build/play.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUB_TESTS=OFF -DZUB_BENCH=OFF
cmake --build build -j"$(nproc)" --target zub zubpack zub_content zub_icons zub_docs
cd build/play
exec ./zub "$@"
