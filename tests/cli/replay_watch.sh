#!/usr/bin/env bash
# A run watched twice, headless, from the keyboard: Play, drive off, end the run (the debug
# build's finish key), down to the post-game screen's Replay and Return; at the replay's end the
# post-game screen offers it again and down and Return watch it once more. Each time the scene is loaded afresh,
# every recorded key is played, and the run's score is not banked again.
source "$(dirname "$0")/../support/cli.sh"

cat >"$work/keys.txt" <<'SCRIPT'
# Play; the run starts after the countdown.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 0.6
7.75s key:F10 1
7.85s key:F10 0
7.85s Throttle 0
# The post-game screen after the game-over sequence: down from Retry to Replay.
12.0s key:Down 1
12.1s key:Down 0
12.5s key:Return 1
12.6s key:Return 0
# After the replay and its game-over sequence, the same again.
20.0s key:Down 1
20.1s key:Down 0
20.5s key:Return 1
20.6s key:Return 0
SCRIPT
expect 0 - -- --headless --debug --scene 21 --input "$work/keys.txt" --seconds 28 --data-dir "$work/d" --log "$work/log"
recorded=$(sed -nE 's/.*Recored ([0-9]+) frames of replay data\./\1/p' "$work/log")
[ -n "$recorded" ] && [ "$recorded" -gt 0 ] || { echo "FAIL: no recording"; cat "$work/log"; fail=1; }
played=$(grep -c "Starting playback of $recorded keys" "$work/log")
[ "$played" -eq 2 ] || { echo "FAIL: the $recorded keys were played $played times, not twice"; fail=1; }
[ "$(grep -c "Playback time: " "$work/log")" -eq 2 ] || { echo "FAIL: the replays did not end twice"; fail=1; }
[ "$(grep -c "Skipping onGameOver because we're in playback mode." "$work/log")" -eq 2 ] || {
  echo "FAIL: a replay's end banked the score"; fail=1; }
before "$work/log" "Recored [0-9]+ frames" "scene active: 3 Loading"
exit $fail
