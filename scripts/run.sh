#!/usr/bin/env bash
# Builds a Release build and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOUNTERSTEER_TESTS=OFF
cmake --build build/release -j "$(nproc)" --target countersteer
exec build/release/app/countersteer "$@"
