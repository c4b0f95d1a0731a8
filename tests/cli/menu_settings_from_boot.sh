#!/usr/bin/env bash
# From boot, by keys as a player would: the main menu's leaderboard page asks for the entries
# around the player on the first board; back on the main page, the settings page, right into its
# rows, down to the vibration row and five steps left: the rumble service reads 0.5.
source "$(dirname "$0")/../support/cli.sh"

{
  t=40
  key() {
    echo "$(awk "BEGIN{print $t / 10}")s key:$1 1"
    echo "$(awk "BEGIN{print ($t + 1) / 10}")s key:$1 0"
    t=$((t + 5))
  }
  key Down; key Down; key Return  # Leaderboards
  t=$((t + 10))
  key Escape; key Escape          # the event page, then the main page
  key Right; key Return           # Settings
  t=$((t + 5))
  key Right                       # into the rows
  for _ in $(seq 8); do key Down; done
  for _ in $(seq 5); do key Left; done
} >"$work/keys.txt"
"$bin" --headless --debug --seconds 20 --input "$work/keys.txt" --data-dir "$work/data" --log "$work/log" 2>"$work/err" \
  || { echo "FAIL: the run failed"; cat "$work/err"; exit 1; }
grep -q "LeaderboardScreenUpdater: Fetching scores: Drift_Tutorial_1(AroundUser)" "$work/log" \
  || { echo "FAIL: the leaderboard page asked for no scores"; fail=1; }
grep -q "VibrationSingleton Initialized. VibrationStrength: 0.5" "$work/log" \
  || { echo "FAIL: the vibration row did not reach 50 %"; grep Vibration "$work/log"; fail=1; }
exit $fail
