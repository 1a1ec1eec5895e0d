#!/usr/bin/env bash
# Installs what is missing, builds the game with its stock content and
# starts it from build/play.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build/play
exec ./zub "$@"
