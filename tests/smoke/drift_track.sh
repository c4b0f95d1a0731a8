#!/usr/bin/env bash
# The first drift circuit in a window: the car waits on the grid behind the finish line with the
# Play button shown once the camera has swept in; Enter plays, and after the countdown and three
# seconds of throttle the camera has followed the car down the road past the line, leading it (the
# car shows below the middle). The HUD shows the lap. A fresh save drives the first car in
# white.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/drive.txt" <<'SCRIPT'
# Play; the run starts once the countdown is over, 4.7 s later; then full throttle for three
# seconds.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 1
8.75s Throttle 0
SCRIPT

scene=21
run --seconds 3 --screenshot "$work/start.png"
run --input "$work/drive.txt" --seconds 8.95 --screenshot "$work/moved.png"

fail=0
is_white() { read -r r g b _ <<<"$1"; [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ]; }
is_road() { read -r r g b _ <<<"$1"; [ "$r" -gt 60 ] && [ "$r" -lt 130 ] && [ "$((r > g ? r - g : g - r))" -lt 20 ] && [ "$b" -ge "$g" ]; }
is_orange() { read -r r g b _ <<<"$1"; [ "$r" -gt 100 ] && [ "$g" -lt "$r" ] && [ "$g" -gt 40 ] && [ "$b" -lt 60 ]; }

# The car in the middle while it stands, below it while the camera leads it; on the road.
got=$(rgb "$work/start.png" 0.5 0.47)
is_white "$got" || { echo "FAIL: start: the middle is $got, want the white car"; fail=1; }
white=0
for y in $(seq 0.50 0.01 0.75); do
  is_white "$(rgb "$work/moved.png" 0.5 "$y")" && white=$((white + 1))
done
[ "$white" -ge 3 ] || { echo "FAIL: moved: the white car is not below the middle ($white samples)"; fail=1; }
for shot in start moved; do
  got=$(rgb "$work/$shot.png" 0.47 0.5)
  is_road "$got" || { echo "FAIL: $shot: beside the car is $got, want the road"; fail=1; }
done
# Before Play: the Play button under the car, and the finish line ahead of it.
got=$(rgb "$work/start.png" 0.5 0.685)
is_orange "$got" || { echo "FAIL: start: the Play button is $got"; fail=1; }
got=$(rgb "$work/start.png" 0.5 0.385)
is_white "$got" || { echo "FAIL: start: ahead of the car is $got, want the white finish line"; fail=1; }
# After the drive the line is behind the car: the same spot shows the road, the button is gone.
got=$(rgb "$work/moved.png" 0.5 0.385)
is_road "$got" || { echo "FAIL: moved: ahead of the car is $got, want the road: the car did not move"; fail=1; }
got=$(rgb "$work/moved.png" 0.5 0.685)
if is_orange "$got"; then echo "FAIL: moved: the Play button still shows"; fail=1; fi
grep -q "Drift Level" "$work/log" || { echo "FAIL: no drift level in the log"; fail=1; }
exit $fail
