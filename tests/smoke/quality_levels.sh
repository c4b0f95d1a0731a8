#!/usr/bin/env bash
# The graphics quality in a window: the first drift circuit at the low and at the high level,
# saved before start. The high level's picture is multisampled, so its edges mix the colours on
# either side: many more distinct colours than the low level's, whose edges are stepped.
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
low=$("$checker" "$work/q0.png" colours)
high=$("$checker" "$work/q2.png" colours)
echo "distinct colours: low $low, high $high"
[ "$high" -gt $((low * 3 / 2)) ] || { echo "FAIL: the high level's edges are no smoother ($high against $low colours)"; fail=1; }
exit $fail
