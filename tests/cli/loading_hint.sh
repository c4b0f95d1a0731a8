#!/usr/bin/env bash
# The overworld load shows a hint: hint-test fades to the overworld, the loading scene picks a
# hint and holds the overworld for the hint's time, then lets it in.
source "$(dirname "$0")/../support/cli.sh"

"$bin" --headless --debug --scene hint-test --seconds 7 --data-dir "$work/d1" --log "$work/log" || {
  echo "FAIL: exit $?"; fail=1; }
order=$(grep -E "^scene active: " "$work/log" | tr '\n' '|')
[ "$order" = "scene active: 117 hint-test|scene active: 3 Loading|scene active: 6 MenuWorld|" ] || {
  echo "FAIL: scene order '$order'"; fail=1; }
n=$(grep -c "Chosen hint index: " "$work/log")
[ "$n" -eq 1 ] || { echo "FAIL: 'Chosen hint index: ' logged $n times, want once"; fail=1; }
# The hint is chosen in the loading scene, before the overworld comes in.
chosen=$(grep -n "Chosen hint index: " "$work/log" | head -1 | cut -d: -f1)
overworld=$(grep -n "^scene active: 6 " "$work/log" | head -1 | cut -d: -f1)
[ -n "$chosen" ] && [ -n "$overworld" ] && [ "$chosen" -lt "$overworld" ] || {
  echo "FAIL: the hint (line ${chosen:-none}) is not chosen before the overworld (line ${overworld:-none})"; fail=1; }
grep -q "No hint manager" "$work/log" && { echo "FAIL: the hint manager was not found"; fail=1; }

exit $fail
