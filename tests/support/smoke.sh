# Shared start of the window smoke tests (sourced, with the program's path as $1).
# Everything the command-line checks share (tests/support/cli.sh: `bin`, `work`, `fail` and their
# helpers), `checker` (the pixel checker from tools/); skips the test (exit code 77) when there is
# no display.
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh"
checker="$(dirname "$bin")/../tools/pixelcheck/pixelcheck"
need_display

# The pixel checker, for the tests that read pixels.
need_checker() {
  if [ ! -x "$checker" ]; then
    echo "FAIL: no pixel checker at $checker (build with COUNTERSTEER_TOOLS=ON)"
    exit 1
  fi
}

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
