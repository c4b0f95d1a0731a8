#!/usr/bin/env bash
# The program's exit codes and error lines for its basic flags.
source "$(dirname "$0")/../support/cli.sh"

expect 0 - -- --headless --frames 10 --data-dir "$work/d1"
expect 2 1 -- --no-such-flag
expect 2 1 -- --headless --scene 9999 --data-dir "$work/d2"
expect 2 1 -- --headless --frames
expect 2 1 -- --headless --input "$work/missing.txt" --data-dir "$work/d3"

# The data folder is created private.
mode=$(stat -c %a "$work/d1")
[ "$mode" = "700" ] || { echo "FAIL: data folder mode $mode"; fail=1; }

# --log writes the engine's scene lines.
"$bin" --headless --frames 3 --data-dir "$work/d4" --log "$work/log.txt" || fail=1
grep -q "^scene active: 0 " "$work/log.txt" || { echo "FAIL: no scene line in the log"; cat "$work/log.txt"; fail=1; }

exit $fail
