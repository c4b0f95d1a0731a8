#!/usr/bin/env bash
# The graphics quality in a window: the first drift circuit at the low and at the high level,
# saved before start. The high level's picture is multisampled, so the slanted verge lines mix
# with the grass beside them; the low level's edges are stepped.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
scene=21

shot() {
  local level="$1"
  rm -rf "$work/data"
  seed_save "$work/data" GAME_SETTINGS_QUALITY_LEVEL="$level"
  run --seconds 2.5 --screenshot "$work/q$level.png"
}
shot 0
shot 2
# Pixels between the grass's green and the white verge lines, either side of the road: none
# where the edges are stepped, hundreds where the samples blend.
blend() { "$checker" "$work/q$1.png" count "$2" 0.35 "$3" 0.6 100,160,90 230,240,230; }
for side in "0.36 0.44" "0.55 0.64"; do
  read -r x0 x1 <<<"$side"
  low=$(blend 0 "$x0" "$x1")
  high=$(blend 2 "$x0" "$x1")
  echo "blended edge pixels at x $x0..$x1: low $low, high $high"
  [ "$low" -lt 30 ] || { echo "FAIL: the low level's edges blend ($low pixels)"; fail=1; }
  [ "$high" -gt 100 ] || { echo "FAIL: the high level's edges are not smoothed ($high pixels)"; fail=1; }
done
exit $fail
