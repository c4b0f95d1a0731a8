#!/usr/bin/env bash
# The first drift circuit in a window, driven the wrong way: after Play and the countdown the car
# drives on, stops and reverses back down the road, and the red wrong-way sign with its yellow
# countdown digits shows above it. Before the run there is no sign.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
source "$(dirname "$0")/../support/wrong_way_drive.sh"

scene=21
run --frames 2 --screenshot "$work/start.png"
run --input "$work/turn.txt" --seconds 12 --screenshot "$work/sign.png"

is_red() { read -r r g b _ <<<"$1"; [ "$r" -gt 150 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ]; }
is_yellow() { read -r r g b _ <<<"$1"; [ "$r" -gt 200 ] && [ "$g" -gt 180 ] && [ "$b" -lt 110 ]; }

grep -q "showing wrong direction timer" "$work/log" || { echo "FAIL: the sign was not shown"; cat "$work/log"; fail=1; }
# The sign's corners.
for spot in "0.38 0.42" "0.62 0.25"; do
  got=$(rgb "$work/sign.png" $spot)
  is_red "$got" || { echo "FAIL: sign: $spot is $got, want the red sign"; fail=1; }
  got=$(rgb "$work/start.png" $spot)
  if is_red "$got"; then echo "FAIL: start: $spot is red before the run"; fail=1; fi
done
# Its digits: some yellow in the box under the caption.
digits=0
for y in 0.33 0.34 0.35 0.36 0.37 0.38 0.39 0.40 0.41; do
  for x in 0.48 0.485 0.49 0.495 0.5 0.505 0.51 0.515 0.52; do
    if is_yellow "$(rgb "$work/sign.png" "$x" "$y")"; then digits=$((digits + 1)); fi
  done
done
[ "$digits" -gt 0 ] || { echo "FAIL: sign: no yellow digits"; fail=1; }
exit $fail
