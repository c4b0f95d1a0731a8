# Shared start of the window smoke tests (sourced, with the program's path as $1).
# Everything the command-line checks share (tests/support/cli.sh: `bin`, `work`, `fail` and their
# helpers), `checker` (the pixel checker from tools/), `run` and `rgb`; skips the test (exit code
# 77) when there is no display.
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh"
checker="$(dirname "$bin")/../tools/pixelcheck/pixelcheck"
need_display

# Leak checking stays with the headless tests: in a window, the leak checker's stop of every thread
# now and then trips over the software GL driver's own threads on a busy machine and aborts a run
# that leaked nothing.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A check that must repeat exactly can run the game with --fixed-frame (every frame 1/64 s of game
# time, however long it takes to draw); the others run on real frame times, which keeps a busy
# machine's software GL from drawing every frame.

# The pixel checker, for the tests that read pixels.
need_checker() {
  if [ ! -x "$checker" ]; then
    echo "FAIL: no pixel checker at $checker (build with COUNTERSTEER_TOOLS=ON)"
    exit 1
  fi
}

# run ARGS...: one windowed run of the game on the scene the test names in `scene`, with ARGS,
# the data folder `data` (default $work/data), the log `log` (default $work/log) and stderr in
# $work/err. A run that fails ends the test with both shown.
run() {
  local dir="${data:-$work/data}" file="${log:-$work/log}"
  "$bin" --scene "$scene" "$@" --data-dir "$dir" --log "$file" 2>"$work/err"
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAIL: exit $code for $*"
    cat "$work/err" "$file"
    exit 1
  fi
}

# rgb SHOT X Y: the pixel's "r g b a" at shares X, Y of the screenshot's width and height; a
# picture the checker cannot read ends the test.
rgb() { "$checker" "$1" pixel "$2" "$3" || { echo "FAIL: cannot read $1"; exit 1; }; }

# seed_save DIR KEY=INT...: a per-key store in the data folder DIR holding those int values, as an
# earlier run of the game would have left them.
seed_save() {
  local dir="$1"; shift
  mkdir -p "$dir"
  local sql="CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
  local pair
  for pair in "$@"; do
    sql="$sql INSERT OR REPLACE INTO prefs (key, type, value) VALUES (CAST('${pair%%=*}' AS BLOB), 0, ${pair#*=});"
  done
  sqlite3 "$dir/prefs.sqlite3" "$sql" || { echo "FAIL: cannot seed the save in $dir"; exit 1; }
}
