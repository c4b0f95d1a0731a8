#!/usr/bin/env bash
# A night road in a window: dark, but for the car's headlights, which light the road ahead of the
# car brighter than the road beside it; the same spot on the same road by day is brighter still.
# The two roads are the test tracks of tests/data/night (one straight road, at night and by day),
# put in place of the night and mountain events' tracks in a copy of the assets.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

assets="$work/assets"
mkdir -p "$assets/tracks"
for entry in "$COUNTERSTEER_ASSETS"/*; do
  [ "$(basename "$entry")" = tracks ] || ln -s "$entry" "$assets/"
done
for entry in "$COUNTERSTEER_ASSETS"/tracks/*; do ln -s "$entry" "$assets/tracks/"; done
data="$(dirname "$0")/../data/night"
for track in Night_Drift_Track_1 Mountain_Drift_Track_1; do
  rm -f "$assets/tracks/$track.json"
  cp "$data/$track.json" "$assets/tracks/"
done

shoot() {
  COUNTERSTEER_ASSETS="$assets" "$bin" --scene "$1" --seconds 3 --screenshot "$work/$2.png" \
    --data-dir "$work/data-$2" --log "$work/log-$2" 2>"$work/err-$2"
  local code=$?
  if [ "$code" -ne 0 ] || [ ! -s "$work/$2.png" ]; then
    echo "FAIL: scene $1: exit $code"
    cat "$work/err-$2" "$work/log-$2"
    exit 1
  fi
}
shoot 35 night
shoot 31 day
grep -q "scene active: 35 NightDriftTrack1" "$work/log-night" || { echo "FAIL: the night scene did not start"; fail=1; }

# The brightness (red + green + blue) of the pixel at X, Y.
light() {
  local r g b
  read -r r g b _ <<<"$("$checker" "$work/$1.png" pixel "$2" "$3")" || { echo "FAIL: cannot read $1"; exit 1; }
  echo $((r + g + b))
}
# Once the camera has swept in, the car waits in the middle of the picture facing up it. The
# brightest spot on the road ahead of it (a strip up the middle, from a few metres ahead of the
# bumper on), the brightest beside it (both sides, level with the car), and the same spot by day.
ahead=0 spot=0.5
for y in $(seq 0.12 0.02 0.40); do
  v=$(light night 0.5 "$y")
  [ "$v" -gt "$ahead" ] && { ahead=$v; spot=$y; }
done
beside=0
for x in 0.45 0.55; do
  for y in 0.46 0.5 0.54; do
    v=$(light night "$x" "$y")
    [ "$v" -gt "$beside" ] && beside=$v
  done
done
day=$(light day 0.5 "$spot")
echo "night: ahead $ahead (at 0.5 $spot), beside $beside; day: $day there"
if [ "$ahead" -lt $((beside * 2)) ] || [ "$ahead" -lt $((beside + 60)) ]; then
  echo "FAIL: at night the road ahead ($ahead) is not lit well above the road beside the car ($beside)"
  fail=1
fi
if [ "$day" -lt $((ahead + 20)) ]; then
  echo "FAIL: the lit road ahead at night ($ahead) is not darker than the same road by day ($day)"
  fail=1
fi
exit $fail
