#!/usr/bin/env bash
# Builds a Debug build with AddressSanitizer and UBSan and runs every test, the window smoke tests
# under Xvfb, then short fuzz runs of the parsers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup

jobs=$(nproc)
build=build/test
# Debug (assertions and the game's debug facilities on) with the game and engine at -O1, which
# the sanitizers are made for: the simulation-heavy checks run several times faster than at -O0.
# The test sources themselves stay at -O0 (tests/CMakeLists.txt), and line tables (-g1) are
# enough for the sanitizers' reports.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
  -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" -DCOUNTERSTEER_SANITIZE=ON \
  -DCOUNTERSTEER_TESTS=ON -DCOUNTERSTEER_TOOLS=ON -DCOUNTERSTEER_BENCH=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Known leaks inside system libraries are suppressed without a report, so checks that count
# stderr lines see only the program's own.
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=dummy

# Smoke tests need a display; everything runs in one ctest run under one virtual X server.
xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"

if [ -d fuzz ] && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  fuzzbuild=build/fuzz
  # Line tables only: a finding's stack still names files and lines, at a fraction of the build.
  CC=clang CXX=clang++ cmake -S . -B "$fuzzbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCOUNTERSTEER_FUZZ=ON -DCOUNTERSTEER_TESTS=OFF -DCOUNTERSTEER_TOOLS=OFF
  cmake --build "$fuzzbuild" -j "$jobs"
  # The targets run side by side, each for 20 s; a failing one prints the end of its log.
  fuzzlogs=$(mktemp -d)
  pids=()
  names=()
  for target in "$fuzzbuild"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="fuzz/corpus/${name#fuzz_}"
    mkdir -p "$fuzzlogs/$name"
    echo "fuzz: $name for 20 s"
    # A hang on one input fails the run in seconds, not at the end of the time.
    "$target" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 "$fuzzlogs/$name" "$corpus" \
      >"$fuzzlogs/$name.log" 2>&1 &
    pids+=("$!")
    names+=("$name")
  done
  failed=0
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "fuzz: ${names[$i]} failed"
      tail -n 40 "$fuzzlogs/${names[$i]}.log"
      failed=1
    fi
  done
  rm -rf "$fuzzlogs"
  [ "$failed" -eq 0 ] || exit 1
fi
