#!/usr/bin/env bash
# One event scene of each kind in a window, before Play (once the follow camera has swept in):
# the white car stands in the middle of
# the picture on the road (an arena's ground), and the night road is darker than the day's: its
# mean colour well under the first drift circuit's. A kind none of whose track files is written
# yet is left out (and named).
source "$(dirname "$0")/../support/smoke.sh"
need_checker

# The first scene of each kind that has its track: tutorial 7-11, obstacle course 12-20, drift
# 21-30, mountain 31-34, night 35-39.
first_with_track() {
  local from="$1" to="$2" names="$3" n=0 scene
  for scene in $(seq "$from" "$to"); do
    n=$((n + 1))
    local name
    name=$(echo "$names" | cut -d' ' -f"$n")
    if [ -f "$COUNTERSTEER_ASSETS/tracks/$name.json" ]; then echo "$scene"; return; fi
  done
}
tutorial=$(first_with_track 7 11 "Drift_Tutorial_1 Drift_Tutorial_2 Drift_Tutorial_3 Driftkhana_Tutorial_1 Driftkhana_Tutorial_2")
course=$(first_with_track 12 20 "$(for i in 1 2 3 4 5 6 7 8 9; do printf 'Driftkhana_Track_%d ' $i; done)")
drift=$(first_with_track 21 30 "$(for i in 1 2 3 4 5 6 7 8 9 10; do printf 'Drift_Track_%d ' $i; done)")
mountain=$(first_with_track 31 34 "$(for i in 1 2 3 4; do printf 'Mountain_Drift_Track_%d ' $i; done)")
night=$(first_with_track 35 39 "$(for i in 1 2 3 4 5; do printf 'Night_Drift_Track_%d ' $i; done)")

shot() {
  "$bin" --scene "$1" --seconds 3 --data-dir "$work/data$1" --log "$work/log$1" --screenshot "$work/scene$1.png" 2>"$work/err$1" || {
    echo "FAIL: scene $1: exit $?"; cat "$work/err$1"; fail=1; return 1; }
}
is_white() { read -r r g b _ <<<"$1"; [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; }
# Grey: the road (or an arena's ground) in daylight.
is_road() { read -r r g b _ <<<"$1"; [ "$r" -gt 60 ] && [ "$r" -lt 140 ] && [ "$((r > g ? r - g : g - r))" -lt 20 ] && [ "$b" -ge "$g" ]; }
# Grey in the dark.
is_dark_road() { read -r r g b _ <<<"$1"; [ "$r" -lt 70 ] && [ "$((r > g ? r - g : g - r))" -lt 12 ] && [ "$b" -ge "$g" ]; }
brightness() { read -r r g b <<<"$("$checker" "$1" mean)"; echo $((r + g + b)); }

for kind in tutorial course drift mountain; do
  scene=${!kind}
  if [ -z "$scene" ]; then echo "left out: no $kind track yet"; continue; fi
  shot "$scene" || continue
  got=$(rgb "$work/scene$scene.png" 0.5 0.5)
  is_white "$got" || { echo "FAIL: $kind scene $scene: the middle is $got, want the white car"; fail=1; }
  got=$(rgb "$work/scene$scene.png" 0.44 0.45)
  is_road "$got" || { echo "FAIL: $kind scene $scene: beside the car is $got, want the road"; fail=1; }
done
if [ -n "$night" ]; then
  if shot "$night"; then
    got=$(rgb "$work/scene$night.png" 0.44 0.45)
    is_dark_road "$got" || { echo "FAIL: night scene $night: beside the car is $got, want the dark road"; fail=1; }
    day=$(brightness "$work/scene$drift.png")
    dark=$(brightness "$work/scene$night.png")
    [ "$((dark * 2))" -lt "$day" ] || { echo "FAIL: night scene $night: mean $dark, not under half the day's $day"; fail=1; }
  fi
else
  echo "left out: no night track yet"
fi
exit $fail
