#!/usr/bin/env bash
# One event scene driven headless by the track tool's autopilot (a ctest entry per scene, so the
# scenes run side by side): a drift circuit ends as finished in lap 3, a one-run road at its
# finish, both without a wrong-way warning or a reset; an arena runs to its clock with every
# scoring element reached. With "repeat", a second run must print the same figures. A scene
# whose track file is not written yet is skipped (exit code 77).
#   drive.sh TRACKCHECK SCENE [repeat]
set -u
bin="$1"
scene="$2"
repeat="${3:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

"$bin" --scene "$scene" --data-dir "$work/d1" >"$work/run1" 2>"$work/err1"
code=$?
if [ "$code" -eq 2 ] && grep -q "cannot be read" "$work/err1"; then
  echo "skipped: $(cat "$work/err1" | head -1)"
  exit 77
fi
[ "$code" -eq 0 ] || { echo "FAIL: scene $scene: trackcheck exit $code"; cat "$work/err1"; fail=1; }
if [ "$repeat" = repeat ]; then
  "$bin" --scene "$scene" --data-dir "$work/d2" >"$work/run2" 2>/dev/null
  cmp -s "$work/run1" "$work/run2" || { echo "FAIL: scene $scene: the second run differs"; diff "$work/run1" "$work/run2"; fail=1; }
fi

value() { grep -E "^$1: " "$work/run1" | head -1 | cut -d' ' -f2; }
want() { [ "$(value "$1")" = "$2" ] || { echo "FAIL: scene $scene: $1 is $(value "$1"), want $2"; fail=1; }; }
want game_over 1
want finished 1
case "$(value kind)" in
  drift)
    want laps 3
    want wrong_way 0
    want resets 0
    ;;
  mountain|night)
    want laps 1
    want wrong_way 0
    want resets 0
    ;;
  tutorial|obstacle_course)
    [ "$(value reached)" = "$(value elements)" ] || {
      echo "FAIL: scene $scene: reached $(value reached) of $(value elements) elements"; fail=1; }
    [ "$(value elements)" -gt 0 ] || { echo "FAIL: scene $scene: no elements to reach"; fail=1; }
    clock=120
    [ "$(value kind)" = tutorial ] && clock=60
    awk -v t="$(value run_time_s)" -v c="$clock" 'BEGIN { exit !(t > c - 0.1 && t < c + 0.1) }' || {
      echo "FAIL: scene $scene: the run took $(value run_time_s) s, not the clock's $clock s"; fail=1; }
    ;;
  *) echo "FAIL: scene $scene: unknown kind $(value kind)"; fail=1 ;;
esac
if grep -q '^fail: ' "$work/run1"; then grep '^fail: ' "$work/run1"; fail=1; fi
[ "$fail" -eq 0 ] || cat "$work/run1"
exit $fail
