#!/usr/bin/env bash
# The first drift circuit runs headless from its scene number: the scene becomes active, its
# root builds the drift level, and the run waits on the pre-game screen without an error.
source "$(dirname "$0")/../support/cli.sh"

"$bin" --headless --debug --scene 21 --seconds 5 --data-dir "$work/d" --log "$work/L" || { echo "FAIL: exit $?"; fail=1; }
check "$work/L" "^scene active: 21 DriftTrack1$"
check "$work/L" "---------------------Drift Level---------------------"
if grep -qE "Track data refused|MODE NOT FOUND" "$work/L"; then echo "FAIL: the scene was not built"; cat "$work/L"; fail=1; fi

# The same scene by name.
"$bin" --headless --debug --scene DriftTrack1 --frames 10 --data-dir "$work/d2" --log "$work/N" || fail=1
check "$work/N" "^scene active: 21 DriftTrack1$"
check "$work/N" "---------------------Drift Level---------------------"

exit $fail
