#!/usr/bin/env bash
# tools/drivetest --setup: the game's car setup holds the drift longer with the drift assist on
# (stability setting 5, the default) than with it off, and prints both; an unreadable setup file
# exits 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool drivetest
assets="${COUNTERSTEER_ASSETS:-$(dirname "$0")/../../assets}"

if ! "$bin" --setup "$assets/Resources/CarSetup/r34.txt" --scenario drift >"$work/out" 2>"$work/err"; then
  echo "FAIL: drivetest --setup r34.txt --scenario drift"
  cat "$work/err"
  exit 1
fi
on=$(sed -n 's/^drift_held_s: //p' "$work/out")
off=$(sed -n 's/^drift_held_s_assist_off: //p' "$work/out")
if [ -z "$on" ] || [ -z "$off" ]; then
  echo "FAIL: no drift figures with and without the assist"
  cat "$work/out"
  fail=1
elif ! awk -v on="$on" -v off="$off" 'BEGIN { exit !(on >= 2 && on > off) }'; then
  echo "FAIL: drift held ${on} s with the assist, ${off} s without"
  fail=1
fi

# A missing setup file, and --setup without a file.
expect 2 - -- --setup "$work/missing.txt" --scenario drift
expect 2 - -- --scenario drift --setup
exit $fail
