#!/usr/bin/env bash
# --help prints the usage and --list-scenes the scene table, both on stdout with exit code 0;
# every flag the usage names is one the program reads.
source "$(dirname "$0")/../support/cli.sh"

expect 0 0 -- --help
cp "$work/out" "$work/usage"
check "$work/usage" "^usage: countersteer "
flags=$(grep -oE '^  --[a-z-]+' "$work/usage" | tr -d ' ')
[ -n "$flags" ] || { echo "FAIL: the usage names no flags"; fail=1; }
for flag in $flags; do
  # After --help a flag without its value is an error, but never an unknown flag.
  "$bin" --help "$flag" >/dev/null 2>"$work/err"
  if grep -q "unknown flag" "$work/err"; then echo "FAIL: the usage names $flag, the program does not read it"; fail=1; fi
done
for flag in --headless --frames --seconds --scene --data-dir --debug --log --input --screenshot \
  --platform-fail --platform-delay --list-scenes --help; do
  grep -q -- "^  $flag " "$work/usage" || { echo "FAIL: the usage does not name $flag"; fail=1; }
done

expect 0 0 -- --list-scenes
cp "$work/out" "$work/scenes"
check "$work/scenes" "^0 Boot$"
check "$work/scenes" "^21 DriftTrack1$"
check "$work/scenes" "^40 Menu$"
check "$work/scenes" "^101 drive-test$"
if grep -vqE '^[0-9]+ [^ ]+$' "$work/scenes"; then echo "FAIL: a line of the scene table is not NUMBER NAME"; fail=1; fi
sort -n -c "$work/scenes" 2>/dev/null || { echo "FAIL: the scene table is not by rising number"; fail=1; }
exit $fail
