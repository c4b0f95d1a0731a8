#!/usr/bin/env bash
# tools/drivetest: for every difficulty, with the drift assist on and off, the default car's
# figures lie in their bands; difficulty 0 is slower and difficulty 2 quicker than 1; a repeat run
# prints the same figures; "accel" names the launch; --trace writes one CSV line per physics step
# (a trace that cannot be written is one error line); bad flags exit 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool drivetest

# within FILE NAME LOW HIGH: the figure NAME is printed and lies in LOW..HIGH.
within() {
  local value
  value=$(sed -n "s/^$2: //p" "$1")
  if [ -z "$value" ] || ! awk -v v="$value" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
    echo "FAIL: $1: $2 is '${value}', want $3..$4"
    fail=1
  fi
}

# below FILE_A NAME_A FILE_B NAME_B: figure A is smaller than figure B.
below() {
  local a b
  a=$(sed -n "s/^$2: //p" "$1")
  b=$(sed -n "s/^$4: //p" "$3")
  if [ -z "$a" ] || [ -z "$b" ] || ! awk -v a="$a" -v b="$b" 'BEGIN { exit !(a < b) }'; then
    echo "FAIL: $2 '${a}' in $1 is not below $4 '${b}' in $3"
    fail=1
  fi
}

# run NAME ARGS...: drivetest ARGS into $work/NAME, which must end well.
run() {
  local name="$1"
  shift
  if ! "$bin" "$@" >"$work/$name" 2>"$work/err"; then
    echo "FAIL: drivetest $*"
    cat "$work/err"
    exit 1
  fi
}

for difficulty in 0 1 2; do
  for assist in on off; do
    for scenario in launch brake skidpad corner-loads tap drift; do
      f="$scenario.$difficulty.$assist"
      run "$f" --scenario "$scenario" --difficulty "$difficulty" --assist "$assist"
      grep -q '^sim_realtime_factor: ' "$work/$f" || { echo "FAIL: $f: no sim_realtime_factor"; fail=1; }
    done
    s=".$difficulty.$assist"
    within "$work/launch$s" gear_hang_s 0 0.49
    within "$work/launch$s" launch_heading_change_deg 0 4.99
    within "$work/tap$s" tap_heading_change_deg_40kmh 0 44.99
    within "$work/tap$s" tap_heading_change_deg_70kmh 0 44.99
    within "$work/skidpad$s" skidpad_lateral_g 0.85 1.2
    within "$work/skidpad$s" skidpad_slide_deg 0 7.99
    within "$work/brake$s" brake_100_0_m 30 40
    below "$work/corner-loads$s" inner_front_load_n "$work/corner-loads$s" outer_front_load_n
    if [ "$assist" = on ]; then
      within "$work/drift$s" drift_held_s 8 1000
      within "$work/drift$s" drift_mean_slide_deg 15 40
      within "$work/drift$s" drift_spins 0 0
    else
      within "$work/drift$s" drift_held_s 2 1000
    fi
  done
done
within "$work/launch.1.on" accel_0_100_s 4.5 8
within "$work/launch.1.on" top_speed_kmh 180 260
below "$work/launch.1.on" accel_0_100_s "$work/launch.0.on" accel_0_100_s
below "$work/launch.2.on" accel_0_100_s "$work/launch.1.on" accel_0_100_s
below "$work/launch.0.on" top_speed_kmh "$work/launch.1.on" top_speed_kmh
below "$work/launch.1.on" top_speed_kmh "$work/launch.2.on" top_speed_kmh

# The same figures on a repeat run, and under the old name of the launch.
for assist in on off; do
  for scenario in launch brake skidpad corner-loads tap drift; do
    run repeat --scenario "$scenario" --assist "$assist"
    if ! diff <(grep -v '^sim_realtime_factor' "$work/$scenario.1.$assist") <(grep -v '^sim_realtime_factor' "$work/repeat"); then
      echo "FAIL: $scenario, assist $assist: a repeat run printed other figures"
      fail=1
    fi
  done
done
run accel --scenario accel
diff <(grep -v '^sim_realtime_factor' "$work/launch.1.on") <(grep -v '^sim_realtime_factor' "$work/accel") ||
  { echo "FAIL: accel is not the launch"; fail=1; }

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

for bad in "--scenario" "--scenario nope" "--frobnicate 1" "" "--scenario launch --difficulty 3" \
  "--scenario launch --difficulty x" "--scenario launch --assist maybe"; do
  # shellcheck disable=SC2086
  expect 2 - -- $bad
done
exit $fail
