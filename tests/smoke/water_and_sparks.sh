#!/usr/bin/env bash
# The track-rules test stage in a window, driven straight ahead after Play: the car drives into
# the pond (the screen flashes white), is put back on the ground beside it facing the barrier,
# drives on and hits the barrier, which throws orange sparks. Every run is on the fixed frame, so
# each moment falls on the same frame of the run however fast or busy the machine: one shot each.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/drive.txt" <<'SCRIPT'
# Play, full throttle held through the countdown (the run starts 4.7 s after Play).
0.5s key:Return 1
0.6s key:Return 0
4.0s Throttle 1
SCRIPT

scene=track-rules-test
# drive ARGS...: the drive from a fresh data folder.
drive() {
  rm -rf "$work/data"
  # The lowest quality: multisampled software GL frames are slow enough to move the moments.
  seed_save "$work/data" GAME_SETTINGS_QUALITY_LEVEL=0
  run --fixed-frame --input "$work/drive.txt" "$@"
}
is_white() { read -r r g b _ <<<"$1"; [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ]; }
# The flash near its height: the grey ground under a nearly opaque white.
is_flash() { read -r r g b _ <<<"$1"; [ "$r" -gt 215 ] && [ "$g" -gt 215 ] && [ "$b" -gt 215 ]; }
is_ground() { read -r r g b _ <<<"$1"; [ "$r" -gt 60 ] && [ "$r" -lt 130 ] && [ "$((r > g ? r - g : g - r))" -lt 20 ] && [ "$b" -ge "$g" ]; }

# In the pond (about 1.3 s after the run starts): the white flash covers the whole screen about a
# second later.
drive --seconds 7.3 --screenshot "$work/flash.png"
grep -q "out of bounds" "$work/log" || { echo "FAIL: the car did not reach the pond"; cat "$work/log"; fail=1; }
for spot in "0.1 0.1" "0.9 0.2" "0.2 0.9"; do
  got=$(rgb "$work/flash.png" $spot)
  is_flash "$got" || { echo "FAIL: the white flash does not cover $spot ($got)"; fail=1; }
done

# Back on the ground: the car near the middle (the follow camera leads it by its speed), the ground
# round it, the flash gone. The follow camera shows the pond at the lower right: the ground is
# looked at between it and the car.
drive --seconds 9.6 --screenshot "$work/back.png"
car=$("$checker" "$work/back.png" count 0.3 0.25 0.7 0.8 231,231,231 255,255,255) || { echo "FAIL: cannot read back.png"; exit 1; }
[ "$car" -ge 40 ] || { echo "FAIL: back on the ground: no white car near the middle ($car white pixels)"; fail=1; }
for spot in "0.1 0.5" "0.3 0.8" "0.6 0.8"; do
  got=$(rgb "$work/back.png" $spot)
  is_ground "$got" || { echo "FAIL: back on the ground: $spot is $got, want the ground"; fail=1; }
done

# Into the barrier: sparks at the car's nose. A spark keeps its bright orange for little more than
# a tenth of a second; the shot falls just after the impact.
sparks() {
  python3 - "$(dirname "$0")/../support" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from png import read_png

w, h, rows = read_png(sys.argv[2])
sparks = 0
for y in range(int(h * 0.2), int(h * 0.6)):
    for x in range(int(w * 0.35), int(w * 0.65)):
        r, g, b = rows[y][x * 3:x * 3 + 3]
        sparks += r > 200 and 60 < g < 230 and b < 120
print(sparks)
PY
}
drive --seconds 10.7 --screenshot "$work/sparks.png"
got=$(sparks "$work/sparks.png") || { echo "FAIL: cannot read $work/sparks.png"; exit 1; }
[ "$got" -ge 12 ] || { echo "FAIL: sparks: $got spark pixels by the barrier"; fail=1; }
exit $fail
