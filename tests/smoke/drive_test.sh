#!/usr/bin/env bash
# Drives the saved car (the minivan, car 5, in blue) forward in the drive-test scene for two
# seconds with scripted input and checks that it left the white start square: once the camera
# has swept in, the square shows beside the car; after the drive the camera has followed the car
# away (leading it, so the car sits below the middle) and the same spot shows asphalt. A picture
# taken at full throttle shows the moving car, drawn between its physics steps, there too.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/forward.txt" <<'SCRIPT'
# Full throttle for two seconds, then let go.
0.1s Throttle 1
2.1s Throttle 0
SCRIPT

seed_save "$work/data" SELECTED_CAR=5 SELECTED_COLOR=1

scene=drive-test
run --seconds 3 --screenshot "$work/start.png"
run --input "$work/forward.txt" --seconds 2.5 --screenshot "$work/moved.png"
run --input "$work/forward.txt" --seconds 1.9 --screenshot "$work/moving.png"

fail=0
is_white() { read -r r g b _ <<<"$1"; [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ]; }
is_blue() { read -r r g b _ <<<"$1"; [ "$b" -gt 120 ] && [ "$r" -lt 80 ] && [ "$g" -lt 110 ]; }

# Standing, the car is in the middle; driving, the camera leads it, so it shows lower down (at
# least a fifth of the minivan's blue in a box below the middle). The box is wider than the car:
# at full throttle the camera is still finishing its sweep in from afar, from a side that changes
# from run to run, and may hold the car a car's width or so off the middle column.
got=$(rgb "$work/start.png" 0.5 0.5)
is_blue "$got" || { echo "FAIL: start: the middle is $got, want the blue minivan"; fail=1; }
for shot in moved moving; do
  blue=$("$checker" "$work/$shot.png" count 0.44 0.50 0.56 0.75 0,0,121 79,109,255) || { echo "FAIL: cannot read $shot.png"; exit 1; }
  [ "$blue" -ge 300 ] || { echo "FAIL: $shot: the blue minivan is not below the middle ($blue blue pixels)"; fail=1; }
done
# Beside the car: the start square at first, asphalt once the car has driven off.
got=$(rgb "$work/start.png" 0.485 0.54)
is_white "$got" || { echo "FAIL: start: beside the car is $got, want the white start square"; fail=1; }
got=$(rgb "$work/moved.png" 0.485 0.54)
if is_white "$got"; then
  echo "FAIL: moved: beside the car is still the start square ($got): the car did not move"
  fail=1
fi
grep -q "ERROR: unknown car" "$work/log" && { echo "FAIL: the saved car was refused"; fail=1; }
exit $fail
