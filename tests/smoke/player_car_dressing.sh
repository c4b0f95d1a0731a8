#!/usr/bin/env bash
# The saved car and its look reach the event: with car 3, colour 4 (orange) and livery 2 (a red
# sun on the hood) saved, the first drift circuit shows that car on the grid before Play, once the
# camera has swept in.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

seed_save "$work/data" SELECTED_CAR=3 SELECTED_COLOR=4 SELECTED_LIVERY=2
"$bin" --scene 21 --seconds 3 --screenshot "$work/start.png" --data-dir "$work/data" --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: exit $code"
  cat "$work/err" "$work/log"
  exit 1
fi

is_orange() { read -r r g b _ <<<"$1"; [ "$r" -gt 200 ] && [ "$g" -gt 80 ] && [ "$g" -lt 170 ] && [ "$b" -lt 60 ]; }
is_red() { read -r r g b _ <<<"$1"; [ "$r" -gt 150 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ]; }

# The orange body in the middle and behind the cabin; the sun on the hood ahead of the cabin.
for y in 0.5 0.53; do
  got=$(rgb "$work/start.png" 0.5 $y)
  is_orange "$got" || { echo "FAIL: at 0.5 $y the car is $got, want the orange body"; fail=1; }
done
got=$(rgb "$work/start.png" 0.5 0.475)
is_red "$got" || { echo "FAIL: the hood is $got, want the livery's red sun"; fail=1; }
grep -q "ERROR: unknown car" "$work/log" && { echo "FAIL: the saved car was refused"; fail=1; }
exit $fail
