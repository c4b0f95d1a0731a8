#!/usr/bin/env bash
# The render-test scene runs headless with the null renderer, and a screenshot needs a window.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

"$bin" --headless --scene render-test --frames 30 --data-dir "$work/d1" --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ] || ! grep -q "scene active: 100 render-test" "$work/log"; then
  echo "FAIL: headless render-test -> exit $code"
  cat "$work/err" "$work/log"
  fail=1
fi

# Headless there is no frame to save: exit code 2 and no file.
"$bin" --headless --scene render-test --frames 2 --screenshot "$work/shot.png" --data-dir "$work/d2" \
  >/dev/null 2>"$work/err2"
code=$?
if [ "$code" -ne 2 ] || [ -e "$work/shot.png" ]; then
  echo "FAIL: headless --screenshot -> exit $code (want 2), file $( [ -e "$work/shot.png" ] && echo written || echo absent)"
  fail=1
fi
exit $fail
