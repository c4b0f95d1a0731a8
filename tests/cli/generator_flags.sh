#!/usr/bin/env bash
# The asset generators answer --help with their usage and refuse any other flag, and never take a
# flag for the folder to write into.
source "$(dirname "$0")/../support/cli.sh"

for tool in soundgen circlegen glyphgen; do
  use_tool "$tool"
  (cd "$work" && "$bin" --help >"$work/out" 2>"$work/err")
  code=$?
  [ "$code" -eq 0 ] && grep -q "^usage: $tool " "$work/out" || { echo "FAIL: $tool --help -> exit $code"; cat "$work/out" "$work/err"; fail=1; }
  (cd "$work" && "$bin" -x >"$work/out" 2>"$work/err")
  code=$?
  [ "$code" -eq 2 ] && grep -q "^usage: $tool " "$work/err" || { echo "FAIL: $tool -x -> exit $code"; cat "$work/err"; fail=1; }
  for made in "$work/--help" "$work/-x"; do
    [ ! -e "$made" ] || { echo "FAIL: $tool made $made"; fail=1; rm -rf -- "$made"; }
  done
done
exit $fail
