#!/usr/bin/env bash
# Driving the first drift circuit the wrong way ends the run: after Play and the countdown the car
# drives on past two waypoints, stops and reverses back along the road; the wrong-way sign comes
# up and five seconds later the run is over.
source "$(dirname "$0")/../support/cli.sh"
source "$(dirname "$0")/../support/wrong_way_drive.sh"

"$bin" --headless --scene 21 --input "$work/turn.txt" --seconds 24 --data-dir "$work/d" --log "$work/L" ||
  { echo "FAIL: exit $?"; cat "$work/L"; fail=1; }
check "$work/L" "showing wrong direction timer"
check "$work/L" "---------------timer ran out: game over"
before "$work/L" "showing wrong direction timer" "timer ran out: game over"
before "$work/L" "timer ran out: game over" "PreGameScreen : OnGameOver"
if grep -q "Lap 2/3" "$work/L"; then echo "FAIL: a lap was counted"; fail=1; fi

# Driven the right way for as long, the sign never shows.
cat >"$work/on.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
4.0s Throttle 0.6
SCRIPT
"$bin" --headless --scene 21 --input "$work/on.txt" --seconds 8 --data-dir "$work/d2" --log "$work/M" || fail=1
if grep -q "showing wrong direction timer" "$work/M"; then echo "FAIL: the sign showed on the right way"; cat "$work/M"; fail=1; fi
check "$work/M" "scene active: 21 DriftTrack1"

exit $fail
