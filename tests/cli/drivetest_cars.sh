#!/usr/bin/env bash
# tools/drivetest --car N: each of the six player cars holds the drift manoeuvre's slide for at
# least 2 s with the game's setup text; a car number outside 0..5 exits 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool drivetest

for car in 0 1 2 3 4 5; do
  if ! "$bin" --scenario drift --car "$car" >"$work/drift.$car" 2>"$work/err"; then
    echo "FAIL: drivetest --scenario drift --car $car"
    cat "$work/err"
    fail=1
    continue
  fi
  held=$(sed -n 's/^drift_held_s: //p' "$work/drift.$car")
  if [ -z "$held" ] || ! awk -v v="$held" 'BEGIN { exit !(v >= 2) }'; then
    echo "FAIL: car $car held the drift for '${held}' s, want at least 2"
    fail=1
  fi
done

for bad in "6" "-1" "x" "1x" ""; do
  expect 2 - -- --scenario drift --car "$bad"
done
exit $fail
