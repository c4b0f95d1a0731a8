#!/usr/bin/env bash
# The track tool on the first drift circuit: every check passes, the autopilot finishes the
# three laps without a wall, and a second run prints the same figures. Bad flags and scenes
# without track data are refused with exit code 2.
set -u
bin="$1"
tool="$(dirname "$bin")/../tools/trackcheck/trackcheck"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

"$tool" --scene 21 --data-dir "$work/d1" --log "$work/log1" > "$work/run1" || { echo "FAIL: trackcheck exit $?"; cat "$work/run1"; fail=1; }
"$tool" --scene 21 --data-dir "$work/d2" > "$work/run2" || fail=1
cmp -s "$work/run1" "$work/run2" || { echo "FAIL: the second run differs"; diff "$work/run1" "$work/run2"; fail=1; }

value() { grep -E "^$1: " "$work/run1" | head -1 | cut -d' ' -f2; }
[ "$(value laps)" = "3" ] || { echo "FAIL: laps $(value laps)"; fail=1; }
[ "$(value game_over)" = "1" ] || { echo "FAIL: no game over"; fail=1; }
[ "$(value wall_hits)" = "0" ] || { echo "FAIL: wall_hits $(value wall_hits)"; fail=1; }
# About 900 m at a careful pace: well under two minutes, and not absurdly fast.
awk -v t="$(value lap_time_s)" 'BEGIN { exit !(t > 30 && t < 120) }' || { echo "FAIL: lap_time_s $(value lap_time_s)"; fail=1; }
if grep -q '^fail: ' "$work/run1"; then echo "FAIL: checks failed"; cat "$work/run1"; fail=1; fi
grep -q "Lap 3/3" "$work/log1" || { echo "FAIL: no 'Lap 3/3' in the log"; fail=1; }

for args in "--scene" "--scene 40" "--scene x21" "--bogus 1" "--scene 22"; do
  # shellcheck disable=SC2086
  "$tool" $args --data-dir "$work/d3" > /dev/null 2>&1
  code=$?
  [ "$code" = "2" ] || { echo "FAIL: '$args' exit $code"; fail=1; }
done

exit $fail
