#!/usr/bin/env bash
# tools/drivetest --setup: the game's car setup holds the drift longer with the drift assist on
# (stability setting 5, the default) than with it off, and prints both; an unreadable setup file
# exits 2.
set -u
bin="$(dirname "$1")/../tools/drivetest/drivetest"
assets="${COUNTERSTEER_ASSETS:-$(dirname "$0")/../../assets}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
if [ ! -x "$bin" ]; then
  echo "FAIL: no drive-test tool at $bin (build with COUNTERSTEER_TOOLS=ON)"
  exit 1
fi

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

"$bin" --setup "$work/missing.txt" --scenario drift >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: a missing setup file should exit 2"; fail=1; }
"$bin" --scenario drift --setup >/dev/null 2>&1
[ $? -eq 2 ] || { echo "FAIL: --setup without a file should exit 2"; fail=1; }
exit $fail
