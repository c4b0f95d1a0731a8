#!/usr/bin/env bash
# Draws the render-test scene in a real window (Xvfb and Mesa's software GL under
# scripts/test.sh) and checks the screenshot's pixels.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

"$bin" --scene render-test --frames 30 --screenshot "$work/out.png" --data-dir "$work/data" \
  --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ] || [ ! -s "$work/out.png" ]; then
  echo "FAIL: exit $code, screenshot $( [ -s "$work/out.png" ] && echo written || echo missing)"
  cat "$work/err" "$work/log"
  exit 1
fi

fail=0
# near R G B TOLERANCE -- X Y: the pixel at X, Y is within TOLERANCE of R G B on every channel.
near() {
  local r="$1" g="$2" b="$3" tol="$4" x="$6" y="$7" got
  got=$("$checker" "$work/out.png" pixel "$x" "$y") || { fail=1; return; }
  read -r pr pg pb _ <<<"$got"
  for pair in "$pr $r" "$pg $g" "$pb $b"; do
    read -r have want <<<"$pair"
    if [ $((have > want ? have - want : want - have)) -gt "$tol" ]; then
      echo "FAIL: pixel $x $y is $got, want about $r $g $b"
      fail=1
      return
    fi
  done
}

read -r w h <<<"$("$checker" "$work/out.png" size)"
[ "$w" = 1280 ] && [ "$h" = 720 ] || { echo "FAIL: screenshot is ${w}x${h}, want 1280x720"; fail=1; }

# The camera's clear colour (0.2, 0.4, 0.8) fills the sky in both top corners.
near 51 102 204 2 -- 0.01 0.01
near 51 102 204 2 -- 0.99 0.01
# The red box sits where the camera looks: the middle of the picture is strongly red.
read -r r g b _ <<<"$("$checker" "$work/out.png" pixel 0.5 0.5)"
if [ "$r" -lt 150 ] || [ "$g" -gt 60 ] || [ "$b" -gt 60 ]; then
  echo "FAIL: the middle pixel is $r $g $b, want the red box"
  fail=1
fi
# The green box is left of it and the yellow one right (x right, z into the screen).
read -r r g b _ <<<"$("$checker" "$work/out.png" pixel 0.381 0.433)"
if [ "$g" -lt 120 ] || [ "$r" -gt 80 ]; then
  echo "FAIL: left of the red box is $r $g $b, want the green box"
  fail=1
fi
# The lower middle is the lit ground plane.
near 128 127 119 12 -- 0.5 0.9
# Not one flat colour: sky, ground, boxes, trail and sparks.
colours=$("$checker" "$work/out.png" colours)
if [ "$colours" -lt 20 ]; then
  echo "FAIL: only $colours colours in the picture"
  fail=1
fi
exit $fail
