#!/usr/bin/env bash
# The track tool on the first drift circuit: every check passes, the autopilot finishes the
# three laps without a wall, game over keeps the total as the event's best ("Drift_Track_1_PB"),
# and a second run prints the same figures. Bad flags and scenes
# without track data are refused with exit code 2.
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

exit $fail
