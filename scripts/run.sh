#!/usr/bin/env bash
# Builds a Release build of the game and of the developer tools, says where the tools are, and
# starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOUNTERSTEER_TESTS=OFF -DCOUNTERSTEER_TOOLS=ON
cmake --build "$build" -j "$(nproc)" --target countersteer tools

# Each tool is built as tools/NAME/NAME in the build folder.
for dir in tools/*/; do
  name=$(basename "$dir")
  if [ -x "$build/tools/$name/$name" ]; then echo "run.sh: tool $name: $build/tools/$name/$name"; fi
done
echo "run.sh: the game: $build/app/countersteer"
exec "$build/app/countersteer" "$@"
