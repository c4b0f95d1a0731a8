# Shared start of the command-line checks (sourced, with the game's path as $1).
# Sets `bin` (the program under test, the game unless use_tool picks a tool), `work` (a temporary
# folder removed at exit) and `fail` (0 until a check fails; a script ends with `exit $fail`).
set -u
game="$1"
bin="$game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# use_tool NAME: the checks run tools/NAME of the same build instead of the game.
use_tool() {
  bin="$(dirname "$game")/../tools/$1/$1"
  if [ ! -x "$bin" ]; then
    echo "FAIL: no $1 tool at $bin (build with COUNTERSTEER_TOOLS=ON)"
    exit 1
  fi
}

# need_display: skips the check (ctest reports exit code 77 as skipped) without an X server.
need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    echo "skipped: no display (scripts/test.sh runs this under xvfb-run)"
    exit 77
  fi
}

# expect CODE LINES -- ARGS...: the program exits with CODE and writes LINES lines on stderr
# ("-" for any number). Its output stays in $work/out and $work/err.
expect() {
  local code="$1" lines="$2"
  shift 3
  "$bin" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local n
  n=$(wc -l <"$work/err")
  if [ "$got" -ne "$code" ] || { [ "$lines" != "-" ] && [ "$n" -ne "$lines" ]; }; then
    echo "FAIL: $* -> exit $got (want $code), $n stderr lines (want $lines)"
    cat "$work/err"
    fail=1
  fi
}

# check FILE PATTERN: a line of FILE matches the extended regular expression PATTERN.
check() {
  grep -qE -- "$2" "$1" || { echo "FAIL: no line matching '$2' in $1"; cat "$1"; fail=1; }
}

# before FILE FIRST SECOND: a line matching FIRST comes before one matching SECOND.
before() {
  local a b
  a=$(grep -nE -- "$2" "$1" | head -n1 | cut -d: -f1)
  b=$(grep -nE -- "$3" "$1" | head -n1 | cut -d: -f1)
  if [ -z "$a" ] || [ -z "$b" ] || [ "$a" -ge "$b" ]; then
    echo "FAIL: '$2' (line ${a:-none}) is not before '$3' (line ${b:-none}) in $1"; cat "$1"; fail=1
  fi
}
