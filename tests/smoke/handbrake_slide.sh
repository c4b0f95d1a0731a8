#!/usr/bin/env bash
# A handbrake slide on the first drift circuit in a window: Play, and once the countdown is over
# full throttle down the first straight, then a flick with the handbrake into the first corner and
# a little counter-steer. Mid-slide the camera has followed the car (it is near the middle of the
# picture) and the slide has left dark skid marks and tyre smoke on the road behind it (the lower
# part of the picture). The run is on the fixed frame, so the slide is at the same point in every
# run.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/slide.txt" <<'SCRIPT'
# Play; the run starts once the countdown is over, 4.7 s later.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 1
10.15s Horizontal 1
10.15s Handbrake 1
10.55s Horizontal -0.4
10.95s Handbrake 0
SCRIPT

count() { "$checker" "$1" count "${@:2}" || { echo "FAIL: cannot read $1"; exit 1; }; }
shot="$work/slide.png"
scene=21
run --fixed-frame --input "$work/slide.txt" --seconds 11.25 --screenshot "$shot"
grep -q "Camera quality fps: 60" "$work/log" || { echo "FAIL: the camera's frame cap was not applied"; fail=1; }
# The white car in the middle third of the picture.
car=$(count "$shot" 0.35 0.35 0.65 0.65 235,235,235 255,255,255)
# Behind it: marks darker than the road, grey; and smoke, lighter greys.
marks=$(count "$shot" 0.0 0.57 1.0 1.0 10,10,10 72,72,80 12)
smoke=$(count "$shot" 0.0 0.57 1.0 1.0 110,110,115 240,240,245 14)
[ "$car" -ge 1500 ] && [ "$marks" -ge 500 ] && [ "$smoke" -ge 2000 ] || {
  echo "FAIL: no car near the middle with skid marks and smoke behind it ($car car pixels in the middle, $marks mark pixels and $smoke smoke pixels behind)"
  fail=1
}
exit $fail
