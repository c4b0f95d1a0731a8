#!/usr/bin/env bash
# A drift on the first circuit, headless: Play, throttle, then a hard turn with a clutch kick
# throws the car sideways; the slide pays into a combo, which is banked six seconds after the
# last points ("DRIFT EXPIRED " and the amount, above 0).
source "$(dirname "$0")/../support/cli.sh"

cat >"$work/drift.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
1.0s Throttle 1
6.0s Horizontal 1
6.0s Clutch 1
6.3s Clutch 0
9.0s Horizontal 0
9.0s Throttle 0
SCRIPT
"$bin" --headless --scene 21 --input "$work/drift.txt" --seconds 18 --data-dir "$work/data" --log "$work/log" \
  2>"$work/err" || { echo "FAIL: exit $?"; cat "$work/err"; fail=1; }
check "$work/log" "DRIFT EXPIRED [1-9][0-9]*$"
exit $fail
