#!/usr/bin/env bash
# A run watched again in a window, seen through the replay's cinematic view: Play, drive off, end
# the run (the debug build's finish key), Return on the post-game screen's Replay, then C switches
# to the cinematic view. The replay overlay shows its buttons and its progress bar along the
# bottom, partly filled; the camera has cut to a point beside the car and looks at it (the car in
# the middle).
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/watch.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
1.0s Throttle 0.6
5.0s key:F10 1
5.1s key:F10 0
5.1s Throttle 0
6.0s key:Return 1
6.1s key:Return 0
8.0s key:C 1
8.1s key:C 0
SCRIPT

"$bin" --scene 21 --debug --input "$work/watch.txt" --seconds 9 --screenshot "$work/views.png" --data-dir "$work/data" \
  --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: exit $code"
  cat "$work/err" "$work/log"
  exit 1
fi
check "$work/log" "Camera mode:Cinematic"

count() { "$checker" "$work/views.png" count "$@" || { echo "FAIL: cannot read the picture"; exit 1; }; }
bar=$(count 0.18 0.83 0.82 0.85 200,120,0 255,190,60)
[ "$bar" -ge 100 ] || { echo "FAIL: no progress bar on the replay overlay ($bar orange pixels)"; fail=1; }
# The buttons' captions on their dark plates.
captions=$(count 0.18 0.87 0.82 0.94 200,200,200 255,255,255)
[ "$captions" -ge 100 ] || { echo "FAIL: no buttons on the replay overlay ($captions caption pixels)"; fail=1; }
car=$(count 0.45 0.42 0.55 0.58 221,221,221 255,255,255)
[ "$car" -ge 50 ] || { echo "FAIL: the cinematic view does not look at the car ($car white pixels in the middle)"; fail=1; }
exit $fail
