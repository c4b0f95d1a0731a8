#!/usr/bin/env bash
# A run watched again in a window, seen through the replay's cinematic view: Play, drive off once
# the countdown is over, end the run (the debug build's finish key), down from Retry to the
# post-game screen's Replay and Return, then C switches to the cinematic view. The replay overlay
# shows its buttons and its progress bar along the bottom, partly filled; the camera has cut to a
# point beside the car and looks at it (the car in the middle). The run is on the fixed frame, so
# the moment falls on the same frame in every run.
source "$(dirname "$0")/../support/smoke.sh"
source "$(dirname "$0")/../support/replay_watch.sh"
need_checker

watch_script "$work/watch.txt" C

count() { "$checker" "$1" count "${@:2}" || { echo "FAIL: cannot read $1"; exit 1; }; }
shot="$work/views.png"
watch_run --fixed-frame --input "$work/watch.txt" --seconds 17.0 --screenshot "$shot"
check "$work/log" "Camera mode:Cinematic"
bar=$(count "$shot" 0.18 0.83 0.82 0.85 200,120,0 255,190,60)
# The buttons' captions on their dark plates.
captions=$(count "$shot" 0.18 0.87 0.82 0.94 200,200,200 255,255,255)
car=$(count "$shot" 0.45 0.42 0.55 0.58 221,221,221 255,255,255)
[ "$bar" -ge 100 ] && [ "$captions" -ge 100 ] && [ "$car" -ge 50 ] || {
  echo "FAIL: the overlay's progress bar and buttons with the cinematic view on the car not shown ($bar progress bar pixels, $captions caption pixels, $car car pixels in the middle)"
  fail=1
}
exit $fail
