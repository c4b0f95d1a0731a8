#!/usr/bin/env bash
# The render-test scene runs headless with the null renderer, and a screenshot needs a window.
source "$(dirname "$0")/../support/cli.sh"

"$bin" --headless --scene render-test --frames 30 --data-dir "$work/d1" --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ] || ! grep -q "scene active: 100 render-test" "$work/log"; then
  echo "FAIL: headless render-test -> exit $code"
  cat "$work/err" "$work/log"
  fail=1
fi

# Headless there is no frame to save: exit code 2 and no file.
expect 2 - -- --headless --scene render-test --frames 2 --screenshot "$work/shot.png" --data-dir "$work/d2"
[ ! -e "$work/shot.png" ] || { echo "FAIL: headless --screenshot wrote a file"; fail=1; }
exit $fail
