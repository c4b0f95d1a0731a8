#!/usr/bin/env bash
# tools/drivetest: every manoeuvre prints plausible figures for the default car, a repeat run
# prints the same figures, --trace writes one CSV line per physics step (a trace that cannot be
# written is one error line), bad flags exit 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool drivetest

# within FILE NAME LOW HIGH: the figure NAME is printed and lies in LOW..HIGH.
within() {
  local value
  value=$(sed -n "s/^$2: //p" "$1")
  if [ -z "$value" ] || ! awk -v v="$value" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
    echo "FAIL: $2 is '${value}', want $3..$4"
    fail=1
  fi
}

for scenario in accel brake skidpad drift; do
  for run in 1 2; do
    if ! "$bin" --scenario "$scenario" >"$work/$scenario.$run" 2>"$work/err"; then
      echo "FAIL: drivetest --scenario $scenario"
      cat "$work/err"
      exit 1
    fi
  done
  grep -q '^sim_realtime_factor: ' "$work/$scenario.1" || { echo "FAIL: $scenario: no sim_realtime_factor"; fail=1; }
  if ! diff <(grep -v '^sim_realtime_factor' "$work/$scenario.1") <(grep -v '^sim_realtime_factor' "$work/$scenario.2"); then
    echo "FAIL: $scenario: a repeat run printed other figures"
    fail=1
  fi
done
within "$work/accel.1" accel_0_100_s 3 12
within "$work/accel.1" top_speed_kmh 150 320
within "$work/brake.1" brake_100_0_m 25 60
within "$work/skidpad.1" skidpad_lateral_g 0.6 1.6
within "$work/drift.1" drift_held_s 2 1000
within "$work/drift.1" drift_max_sideways_ms 1 100

"$bin" --scenario brake --trace "$work/trace.csv" >/dev/null || { echo "FAIL: --trace"; fail=1; }
head -1 "$work/trace.csv" | grep -q '^t,x,y,z,forward_ms,sideways_ms,' || { echo "FAIL: trace header"; fail=1; }
lines=$(($(wc -l <"$work/trace.csv") - 1))
last=$(tail -1 "$work/trace.csv" | cut -d, -f1)
steps=$(awk -v t="$last" 'BEGIN { printf "%d", t / 0.02 + 0.5 }')
[ "$lines" -eq "$steps" ] || { echo "FAIL: $lines trace lines for $steps physics steps"; fail=1; }

# A trace that takes nothing fails at once, on one line.
expect 2 1 -- --scenario brake --trace /dev/full
check "$work/err" '^drivetest: cannot write the trace /dev/full: No space left on device$'
[ ! -s "$work/out" ] || { echo "FAIL: figures printed although the trace failed"; fail=1; }

for bad in "--scenario" "--scenario nope" "--frobnicate 1" ""; do
  # shellcheck disable=SC2086
  expect 2 - -- $bad
done
exit $fail
