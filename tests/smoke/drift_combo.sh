#!/usr/bin/env bash
# A drift on the first circuit in a window, driven as a player with a pad would: Play, full
# throttle, a flick with the handbrake into the first corner, then counter-steer on a part
# throttle round it. At the end of the slide (the shot is taken once the corner is done, with the
# combo still open; both runs are on the fixed frame, so the moment repeats) the HUD's combo line
# at the top shows the open combo in white and its multiplier in red; before the drift no
# multiplier shows. The lap caption at the top left reads its text ("Lap", short and centred)
# rather than its text key (twice as wide).
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/drift.txt" <<'SCRIPT'
# Play; the run starts once the countdown is over, 4.7 s later.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 1
# Into the first right-hander at about 70 km/h: a flick right with a short pull of the handbrake.
10.15s Horizontal 1
10.15s Handbrake 1
10.55s Handbrake 0
# Counter-steer a little, then more on a part throttle to hold the slide round the corner.
10.55s Horizontal -0.4
11.65s Horizontal -0.8
11.65s Throttle 0.6
# Out of the corner: wheel straight, then off the throttle.
12.45s Horizontal 0
12.45s Throttle 1
13.45s Throttle 0
SCRIPT

scene=21
run --fixed-frame --input "$work/drift.txt" --seconds 8.75 --screenshot "$work/before.png"
run --fixed-frame --input "$work/drift.txt" --seconds 13.75 --screenshot "$work/mid.png"

# Counts the red and the white pixels of the combo line's band (top middle of the screen).
count() {
  local shot="$1" red=0 white=0 x y r g b
  for x in $(seq 0.440 0.004 0.580); do
    for y in $(seq 0.115 0.006 0.155); do
      read -r r g b _ < <("$checker" "$shot" pixel "$x" "$y") || { echo "FAIL: cannot read $shot"; exit 1; }
      if [ "$r" -gt 170 ] && [ "$g" -lt 70 ] && [ "$b" -lt 70 ]; then red=$((red + 1)); fi
      if [ "$r" -gt 220 ] && [ "$g" -gt 220 ] && [ "$b" -gt 220 ]; then white=$((white + 1)); fi
    done
  done
  echo "$red $white"
}
# Before the drift no multiplier shows. (White there may be the road's edge lines, which the
# camera's wide view can bring under the HUD's top band.)
read -r red white <<<"$(count "$work/before.png")"
[ "$red" -eq 0 ] || { echo "FAIL: before the drift the combo line shows $red red pixels"; fail=1; }
read -r red white <<<"$(count "$work/mid.png")"
[ "$red" -ge 3 ] || { echo "FAIL: mid-drift no red multiplier ($red red pixels)"; fail=1; }
[ "$white" -ge 3 ] || { echo "FAIL: mid-drift no combo ($white white pixels)"; fail=1; }

# White pixels of the lap caption's band between two screen widths' shares.
caption_white() {
  local shot="$1" lo="$2" hi="$3" n=0 x y r g b
  for x in $(seq "$lo" 0.003 "$hi"); do
    for y in $(seq 0.050 0.004 0.080); do
      read -r r g b _ < <("$checker" "$shot" pixel "$x" "$y") || { echo "FAIL: cannot read $shot"; exit 1; }
      if [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; then n=$((n + 1)); fi
    done
  done
  echo "$n"
}
[ "$(caption_white "$work/before.png" 0.090 0.118)" -ge 3 ] || { echo "FAIL: no lap caption"; fail=1; }
[ "$(caption_white "$work/before.png" 0.045 0.080)" -eq 0 ] || { echo "FAIL: the lap caption is wider than its text"; fail=1; }
exit $fail
