#!/usr/bin/env bash
# A faded scene change in a real window: 1 s into fade-test's 2 s fade to white, the screenshot
# shows the white overlay over the scene's dark green on the whole screen, part way (the scene
# still shows through).
source "$(dirname "$0")/../support/smoke.sh"
need_checker

"$bin" --scene fade-test --seconds 1 --screenshot "$work/out.png" --data-dir "$work/data" \
  --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ] || [ ! -s "$work/out.png" ]; then
  echo "FAIL: exit $code, screenshot $( [ -s "$work/out.png" ] && echo written || echo missing)"
  cat "$work/err" "$work/log"
  exit 1
fi
grep -q "^scene active: 3 " "$work/log" && { echo "FAIL: the loading scene came before the fade's midpoint"; exit 1; }

fail=0
# The scene's clear colour is (0.1, 0.3, 0.1): 26 77 26. White over it at opacity a gives
# 26 + 229 a on red and blue and 77 + 178 a on green, so every pixel is lighter than the scene,
# grey-ish (red = blue) and, part way, still greener than grey.
for at in "0.5 0.5" "0.01 0.01" "0.99 0.99" "0.01 0.99"; do
  read -r r g b _ <<<"$("$checker" "$work/out.png" pixel $at)"
  if [ "$r" -lt 60 ] || [ "$r" -gt 240 ] || [ "$g" -le "$r" ] || [ $((r > b ? r - b : b - r)) -gt 2 ]; then
    echo "FAIL: pixel $at is $r $g $b, want the scene's green part way to white"
    fail=1
  fi
done
exit $fail
