#!/usr/bin/env bash
# The course-test scene, headless, driven through its scripted lap: the spin zone's and the
# donut's circles are counted ("Increment SpinZone Stat", "Increment Donut Stat") and the combo of
# the course's awards is banked ("DRIFT EXPIRED " and the amount, above 0); a second run of the
# same lap logs the same lines. The scene scores on no event: no best key, no replay file.
source "$(dirname "$0")/../support/cli.sh"
source "$(dirname "$0")/../support/course_lap.sh"

for run in 1 2; do
  "$bin" --headless --scene course-test --input "$work/lap.txt" --seconds "$LAP_SECONDS" --data-dir "$work/data$run" \
    --log "$work/log$run" 2>"$work/err" || { echo "FAIL: exit $? on run $run"; cat "$work/err"; fail=1; }
done
check "$work/log1" "scene active: 104 course-test"
check "$work/log1" "Increment SpinZone Stat"
check "$work/log1" "Increment Donut Stat"
check "$work/log1" "DRIFT EXPIRED [1-9][0-9]*$"
grep -E "Increment|DRIFT EXPIRED|Resetting line|HIT CLIPPING" "$work/log1" >"$work/lines1"
grep -E "Increment|DRIFT EXPIRED|Resetting line|HIT CLIPPING" "$work/log2" >"$work/lines2"
cmp -s "$work/lines1" "$work/lines2" || { echo "FAIL: the repeat logged other lines"; diff "$work/lines1" "$work/lines2"; fail=1; }
# The run ends at its time limit and keeps no best on a board of no event.
check "$work/log1" "game over"
check "$work/log1" "The saved leaderboard 99 is no event: no personal best is kept"
if ls "$work/data1" | grep -q "Replay.txt"; then echo "FAIL: a replay file was written"; fail=1; fi
exit $fail
