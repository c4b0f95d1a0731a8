#!/usr/bin/env bash
# The track tool on the first drift circuit: every check passes, the autopilot finishes the
# three laps without a wall, game over keeps the total as the event's best ("Drift_Track_1_PB"),
# and a second run prints the same figures. --all checks every track file and prints its
# inventory; --map draws a track's plan. Bad flags and unreadable track files are refused with
# exit code 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool trackcheck

"$bin" --scene 21 --data-dir "$work/d1" --log "$work/log1" > "$work/run1" || { echo "FAIL: trackcheck exit $?"; cat "$work/run1"; fail=1; }
"$bin" --scene 21 --data-dir "$work/d2" > "$work/run2" || fail=1
cmp -s "$work/run1" "$work/run2" || { echo "FAIL: the second run differs"; diff "$work/run1" "$work/run2"; fail=1; }

value() { grep -E "^$1: " "$work/run1" | head -1 | cut -d' ' -f2; }
[ "$(value laps)" = "3" ] || { echo "FAIL: laps $(value laps)"; fail=1; }
[ "$(value game_over)" = "1" ] || { echo "FAIL: no game over"; fail=1; }
[ "$(value wall_hits)" = "0" ] || { echo "FAIL: wall_hits $(value wall_hits)"; fail=1; }
# About 900 m at a careful pace: well under two minutes, and not absurdly fast.
awk -v t="$(value lap_time_s)" 'BEGIN { exit !(t > 30 && t < 120) }' || { echo "FAIL: lap_time_s $(value lap_time_s)"; fail=1; }
if grep -q '^fail: ' "$work/run1"; then echo "FAIL: checks failed"; cat "$work/run1"; fail=1; fi
check "$work/log1" "Lap 3/3"
# Game over banks the combo, keeps the best and reports the score; the key holds the total.
points=$(value points)
[ -n "$points" ] && [ "$points" -ge 0 ] || { echo "FAIL: points '$points'"; fail=1; }
[ "$(value personal_best)" = "$points" ] || { echo "FAIL: personal_best $(value personal_best), points $points"; fail=1; }
check "$work/log1" "DRIFT EXPIRED $points\$"
check "$work/log1" "PR saved\*{23}\$"
check "$work/log1" "Submitting score to Leaderboard: Drift_Track_1--- Score: $points car: 0"
before "$work/log1" "PointsManager.onGameOver." "PR saved"

# A one-line reason and the usage line on stderr, exit code 2.
expect 2 2 -- --scene
expect 2 2 -- --scene 40
expect 2 2 -- --scene x21
expect 2 2 -- --bogus 1
expect 2 2 -- --all --scene 21
expect 2 2 -- --scene 21 --out x.png
expect 2 1 -- --map "$work/none.json"

# Every track file passes its checks; the first circuit's inventory line holds its road and
# elements.
"$bin" --all > "$work/all" || { echo "FAIL: --all exit $?"; grep ': fail: ' "$work/all"; fail=1; }
line=$(grep '^Drift_Track_1: scene 21 drift ' "$work/all")
for part in length_m=910 waypoints=45 ClippingPoint=3 DriftLine=3 DriftLineDot=24 TracksideTire=9 Pillar=8 Cone=6; do
  [[ " $line " == *" $part "* ]] || { echo "FAIL: --all: no $part in: $line"; fail=1; }
done
grep -qE '^tracks: [0-9]+, missing: [0-9]+, failed: 0$' "$work/all" || { echo "FAIL: --all summary"; tail -1 "$work/all"; fail=1; }

# The plan: grass round the road, the road's grey at the grid, the blue start marker.
"$bin" --map "$COUNTERSTEER_ASSETS/tracks/Drift_Track_1.json" --out "$work/plan.png" > "$work/map" || { echo "FAIL: --map exit $?"; fail=1; }
checker="$(dirname "$game")/../tools/pixelcheck/pixelcheck"
if [ -x "$checker" ]; then
  read -r r g b _ <<<"$("$checker" "$work/plan.png" pixel 0.02 0.02)"
  [ "$g" -gt $((r + 30)) ] || { echo "FAIL: --map: the corner is $r $g $b, want grass"; fail=1; }
  read -r r g b _ <<<"$("$checker" "$work/plan.png" pixel 0.5 0.97)"
  [ "$g" -gt $((r + 30)) ] || { echo "FAIL: --map: below the circuit is $r $g $b, want grass"; fail=1; }
fi
head -c 8 "$work/plan.png" | od -An -c | grep -q 'P   N   G' || { echo "FAIL: --map wrote no PNG"; fail=1; }

exit $fail
