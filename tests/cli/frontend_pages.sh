#!/usr/bin/env bash
# The leaderboard and settings pages headless, driven by keys as a player would. The leaderboard
# page asks for the entries around the player on the saved board, then, one step right on its
# filter row, for the player alone. On the settings page: down to the vibration row and five
# steps left, and the rumble service reads the new strength, 0.5.
source "$(dirname "$0")/../support/cli.sh"

mkdir -p "$work/data/store"
printf '{"leaderboards": {"countersteer.board.00.drifting": [{"player": "rival:1", "name": "Rival", "score": 900}]}}\n' \
  >"$work/data/store/service.json"
cat >"$work/board.txt" <<'SCRIPT'
2.0s key:Right 1
2.1s key:Right 0
SCRIPT
"$bin" --headless --scene leaderboard-test --seconds 3 --input "$work/board.txt" --data-dir "$work/data" \
  --log "$work/board.log" 2>"$work/err" || { echo "FAIL: leaderboard page run"; cat "$work/err"; fail=1; }
for filter in AroundUser Friends; do
  grep -q "LeaderboardScreenUpdater: Fetching scores: Drift_Tutorial_1($filter)" "$work/board.log" \
    || { echo "FAIL: no page asked with the filter $filter"; fail=1; }
done
grep -q "Leaderboard download failed" "$work/board.log" && { echo "FAIL: a page query failed"; fail=1; }

{
  t=1
  for _ in $(seq 8); do echo "$t.0s key:Down 1"; echo "$t.1s key:Down 0"; t=$((t + 1)); done
  for _ in $(seq 5); do echo "$t.0s key:Left 1"; echo "$t.1s key:Left 0"; t=$((t + 1)); done
} >"$work/settings.txt"
"$bin" --headless --scene settings-test --seconds 16 --input "$work/settings.txt" --data-dir "$work/data2" \
  --log "$work/settings.log" 2>"$work/err" || { echo "FAIL: settings page run"; cat "$work/err"; fail=1; }
grep -q "VibrationSingleton Initialized. VibrationStrength: 0.5" "$work/settings.log" \
  || { echo "FAIL: the vibration row did not reach 50 %"; grep Vibration "$work/settings.log"; fail=1; }
exit $fail
