#!/usr/bin/env bash
# One visit to the first drift circuit, headless, by the scripted input of the end-to-end test:
# Play, the countdown, a drift, the pause screen with Continue and with Finish, Retry (the scene
# comes up a second time and runs at once), Finish again and leaving for the overworld.
source "$(dirname "$0")/../support/cli.sh"

script="$(dirname "$0")/../data/event_screens/run.txt"
"$bin" --headless --scene 21 --input "$script" --seconds 46 --data-dir "$work/data" --log "$work/log" \
  2>"$work/err" || { echo "FAIL: exit $?"; cat "$work/err"; fail=1; }
n=$(grep -c "scene active: 21 DriftTrack1" "$work/log")
[ "$n" -eq 2 ] || { echo "FAIL: the event scene became active $n times, want 2 (the retry's reload)"; fail=1; }
n=$(grep -c "SHOWING THE PAUSE SCREEN!" "$work/log")
[ "$n" -eq 3 ] || { echo "FAIL: the pause screen showed $n times, want 3"; fail=1; }
n=$(grep -c "clicked finish" "$work/log")
[ "$n" -eq 2 ] || { echo "FAIL: Finish was clicked $n times, want 2"; fail=1; }
check "$work/log" "DRIFT EXPIRED [1-9][0-9]*$"
# Leaving goes to the overworld by the loading scene.
check "$work/log" "scene active: 3 Loading"
exit $fail
