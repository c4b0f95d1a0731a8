#!/usr/bin/env bash
# The personal-best ghost races beside the player in a window. A headless run on the first
# circuit drives off at part throttle and ends at once (the debug build's finish key), which sets
# the best and its replay; with the ghost choice "Personal" the next run, in a window, spawns the
# ghost: while the player waits on the grid the ghost drives the recorded run, a white car ahead
# of the player's on the road. Without the ghost choice the road ahead stays empty.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/record.txt" <<'SCRIPT'
# Play, part throttle once the countdown is over, then the run is over.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 0.45
11.75s key:F10 1
11.85s key:F10 0
SCRIPT
cat >"$work/wait.txt" <<'SCRIPT'
# Play, then wait on the grid through the countdown and the run.
0.5s key:Return 1
0.6s key:Return 0
SCRIPT

scene=21
run --headless --debug --input "$work/record.txt" --seconds 14
[ -s "$work/data/Drift_Track_1_PBReplay.txt" ] || { echo "FAIL: the run left no personal-best replay"; exit 1; }
cp -r "$work/data" "$work/none"
seed_save "$work/data" SELECTED_GHOST_FILTER=1
data="$work/none" run --fixed-frame --input "$work/wait.txt" --seconds 9.65 --screenshot "$work/none.png"

# White car pixels in a box of the screen (fractions of its width and height).
white() { "$checker" "$1" count "$2" "$4" "$3" "$5" 221,221,221 255,255,255 || { echo "FAIL: cannot read $1"; exit 1; }; }
# The player's car in the middle; the road ahead, short of the start line's white stripe.
[ "$(white "$work/none.png" 0.47 0.53 0.43 0.57)" -ge 300 ] || { echo "FAIL: no player car in none.png"; fail=1; }
# The ghost between the road's white edge lines (which the camera's wide view shows at the top),
# short of the start line's stripe. Both runs are on the fixed frame, so the ghost is as far on
# in every run.
cp -r "$work/data" "$work/ghost-data"
data="$work/ghost-data" run --fixed-frame --input "$work/wait.txt" --seconds 9.65 --screenshot "$work/ghost.png"
check "$work/log" "Starting ghost playback!"
player=$(white "$work/ghost.png" 0.47 0.53 0.43 0.57)
ahead=$(white "$work/ghost.png" 0.48 0.545 0.00 0.36)
[ "$player" -ge 300 ] && [ "$ahead" -ge 150 ] ||
  { echo "FAIL: no player's car with the ghost ahead of it ($player white pixels of the player's car, $ahead ahead)"; fail=1; }
empty=$(white "$work/none.png" 0.48 0.545 0.00 0.36)
[ "$empty" -eq 0 ] || { echo "FAIL: without the ghost choice the road ahead shows $empty white pixels"; fail=1; }
exit $fail
