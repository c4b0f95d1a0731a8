#!/usr/bin/env bash
# The loading screen's hint in a real window: hint-test fades to the overworld, and 3 s in the
# loading scene is up and holding the overworld for the hint's time. The screenshot shows the
# hint as white letters in the band low on the screen, nothing bright above it, and the log
# names the chosen hint.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
scene=hint-test

run --debug --seconds 3 --screenshot "$work/out.png"
grep -q "^scene active: 3 " "$work/log" || { echo "FAIL: the loading scene never came"; cat "$work/log"; exit 1; }
grep -q "^scene active: 6 " "$work/log" && { echo "FAIL: the overworld came before the hint's time was up"; exit 1; }
grep -q "Chosen hint index: " "$work/log" || { echo "FAIL: no hint was chosen"; cat "$work/log"; exit 1; }

fail=0
# The label's band: from 0.68 to 0.87 of the height, the middle of the width.
letters=$("$checker" "$work/out.png" count 0.1 0.68 0.9 0.87 200,200,200 255,255,255 30)
if [ "$letters" -lt 200 ]; then
  echo "FAIL: $letters white pixels in the hint's band, want letters"
  fail=1
fi
above=$("$checker" "$work/out.png" count 0.0 0.0 0.99 0.6 200,200,200 255,255,255)
if [ "$above" -gt 0 ]; then
  echo "FAIL: $above bright pixels above the hint's band, want the dark loading screen"
  fail=1
fi
exit $fail
