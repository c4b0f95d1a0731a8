#!/usr/bin/env bash
# tools/drivetest --setup: the car drives the given setup text; the game's own text given as a
# file drives exactly as the built-in one, with the drift assist on and off, and holds the drift
# (at least 8 s with the assist, 2 s without); an unreadable setup file exits 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool drivetest
assets="${COUNTERSTEER_ASSETS:-$(dirname "$0")/../../assets}"

for assist in on off; do
  for setup in given built-in; do
    args=(--scenario drift --assist "$assist")
    [ "$setup" = given ] && args+=(--setup "$assets/Resources/CarSetup/r34.txt")
    if ! "$bin" "${args[@]}" >"$work/$setup" 2>"$work/err"; then
      echo "FAIL: drivetest ${args[*]}"
      cat "$work/err"
      exit 1
    fi
  done
  if ! diff <(grep -v '^sim_realtime_factor' "$work/given") <(grep -v '^sim_realtime_factor' "$work/built-in"); then
    echo "FAIL: assist $assist: the setup file drives otherwise than the built-in text"
    fail=1
  fi
  held=$(sed -n 's/^drift_held_s: //p' "$work/given")
  want=$([ "$assist" = on ] && echo 8 || echo 2)
  if [ -z "$held" ] || ! awk -v h="$held" -v w="$want" 'BEGIN { exit !(h >= w) }'; then
    echo "FAIL: assist $assist: drift held '${held}' s, want at least $want"
    fail=1
  fi
done

# A setup text of its own changes the car: a red line of 1500 rpm.
sed 's/^maxRPM=.*/maxRPM=1500/' "$assets/Resources/CarSetup/r34.txt" >"$work/weak.txt"
"$bin" --scenario launch --setup "$work/weak.txt" >"$work/weak" 2>"$work/err" || { echo "FAIL: weak setup"; fail=1; }
"$bin" --scenario launch >"$work/normal" 2>"$work/err" || { echo "FAIL: launch"; fail=1; }
weak=$(sed -n 's/^top_speed_kmh: //p' "$work/weak")
normal=$(sed -n 's/^top_speed_kmh: //p' "$work/normal")
if [ -z "$weak" ] || [ -z "$normal" ] || ! awk -v a="$weak" -v b="$normal" 'BEGIN { exit !(a < b) }'; then
  echo "FAIL: a red line of 1500 rpm gives a top speed of '${weak}' km/h, the game's car '${normal}'"
  fail=1
fi

# A missing setup file, and --setup without a file.
expect 2 - -- --setup "$work/missing.txt" --scenario drift
expect 2 - -- --scenario drift --setup
exit $fail
