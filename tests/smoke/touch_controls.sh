#!/usr/bin/env bash
# Touch controls in the drive-test scene, played with scripted fingers as a player would: with no
# touch screen the run starts on the pad's kind and shows no buttons; the first touch shows the
# left/right buttons and the pedals. A finger held on the right button with another on the gas
# turns the minivan (car 5, blue) right: the camera never turns, so the white paint of the start
# square and the dashes ahead of it is then left of the car, where driving straight ahead on the
# gas alone leaves it in line with the car.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

# Fingers at fractions of the window: the right button (">") at 0.229 0.833, the gas pedal at
# 0.917 0.815. A tap on the open road first brings the buttons up.
cat >"$work/right.txt" <<'SCRIPT'
0.1s touch:0 0.5 0.2
0.15s touch:0 up
0.3s touch:1 0.2292 0.8333
0.3s touch:2 0.9167 0.8148
SCRIPT
grep -v "touch:1" "$work/right.txt" >"$work/straight.txt"

seed_save "$work/data" SELECTED_CAR=5 SELECTED_COLOR=1

scene=drive-test
run --frames 2 --screenshot "$work/start.png"
run --input "$work/right.txt" --seconds 0.6 --screenshot "$work/shown.png"
run --input "$work/right.txt" --seconds 2.5 --screenshot "$work/turned.png"
run --input "$work/straight.txt" --seconds 2.5 --screenshot "$work/straight.png"

fail=0
grey() { read -r r g b _ <<<"$1"; echo "$r"; }
is_white() { read -r r g b _ <<<"$1"; [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ]; }
# The asphalt is about 95; a button at rest lightens it to about 150, a held one to about 205.
is_road() { [ "$(grey "$1")" -lt 120 ]; }
is_button() { local v; v=$(grey "$1"); [ "$v" -ge 130 ] && [ "$v" -lt 180 ]; }
is_held() { [ "$(grey "$1")" -ge 185 ]; }

# No buttons before the first touch.
for at in "0.2 0.78" "0.06 0.78" "0.8 0.8"; do
  got=$(rgb "$work/start.png" $at)
  is_road "$got" || { echo "FAIL: start: $got at $at, want the bare road"; fail=1; }
done
# After it: the left button at rest, the right one held; the gas held.
got=$(rgb "$work/shown.png" 0.06 0.78)
is_button "$got" || { echo "FAIL: shown: the left button is $got"; fail=1; }
got=$(rgb "$work/shown.png" 0.2 0.78)
is_held "$got" || { echo "FAIL: shown: the held right button is $got"; fail=1; }
got=$(rgb "$work/shown.png" 0.88 0.75)
is_held "$got" || { echo "FAIL: shown: the held gas pedal is $got"; fail=1; }
got=$(rgb "$work/straight.png" 0.2 0.78)
is_button "$got" || { echo "FAIL: straight: the right button at rest is $got"; fail=1; }
# The white paint (the start square at the start, a dash every 10 m straight ahead of it) is
# right of the car's line after the straight run and left of it after the right turn: the mean
# column of the white pixels tells.
python3 - "$work/turned.png" "$work/straight.png" "$(dirname "$0")/../support" <<'PY' || fail=1
import sys
sys.path.insert(0, sys.argv[3])
from png import read_png

def white_mean_x(path):
    w, h, rows = read_png(path)
    xs = [x for y in range(0, h, 2) for x in range(0, w, 2)
          if min(rows[y][x * 3:x * 3 + 3]) > 230]
    return (sum(xs) / len(xs) / w if xs else None), len(xs)

bad = False
turned, n = white_mean_x(sys.argv[1])
straight, m = white_mean_x(sys.argv[2])
if turned is None or turned > 0.47:
    print(f"FAIL: turned: the white paint is at {turned} across ({n} px), want left of the middle")
    bad = True
if straight is None or abs(straight - 0.5) > 0.02:
    print(f"FAIL: straight: the white paint is at {straight} across ({m} px), want the middle")
    bad = True
sys.exit(1 if bad else 0)
PY
exit $fail
