#!/usr/bin/env bash
# A handbrake slide on the first drift circuit in a window: Play, full throttle down the first
# straight, then a flick with the handbrake into the first corner and a little counter-steer.
# Mid-slide the camera has followed the car (it is near the middle of the picture) and the slide
# has left dark skid marks and tyre smoke on the road behind it (the lower part of the picture).
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/slide.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
1.0s Throttle 1
5.4s Horizontal 1
5.4s Handbrake 1
5.8s Horizontal -0.4
6.2s Handbrake 0
SCRIPT

"$bin" --scene 21 --input "$work/slide.txt" --seconds 6.5 --screenshot "$work/slide.png" --data-dir "$work/data" \
  --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: exit $code"
  cat "$work/err" "$work/log"
  exit 1
fi

count() { "$checker" "$work/slide.png" count "$@" || { echo "FAIL: cannot read the picture"; exit 1; }; }
# The white car in the middle third of the picture.
car=$(count 0.35 0.35 0.65 0.65 235,235,235 255,255,255)
[ "$car" -ge 1500 ] || { echo "FAIL: the car is not near the middle ($car white pixels there)"; fail=1; }
# Behind it: marks darker than the road, grey; and smoke, lighter greys.
marks=$(count 0.0 0.57 1.0 1.0 10,10,10 72,72,80 12)
[ "$marks" -ge 500 ] || { echo "FAIL: no dark skid marks behind the car ($marks pixels)"; fail=1; }
smoke=$(count 0.0 0.57 1.0 1.0 110,110,115 240,240,245 14)
[ "$smoke" -ge 2000 ] || { echo "FAIL: no tyre smoke behind the car ($smoke pixels)"; fail=1; }
grep -q "Camera quality fps: 60" "$work/log" || { echo "FAIL: the camera's frame cap was not applied"; fail=1; }
exit $fail
