#!/usr/bin/env bash
# A headless start-up reaches the main menu with the save loaded and logs in the game's line
# form; without a sign-in answer the menu comes all the same.
source "$(dirname "$0")/../support/cli.sh"

"$bin" --headless --debug --seconds 5 --data-dir "$work/d" --log "$work/log1.txt"
code=$?
[ "$code" -eq 0 ] || { echo "FAIL: exit $code"; fail=1; }
check "$work/log1.txt" "---------------------Entry Point---------------------"
check "$work/log1.txt" "Finished loading save\.$"
check "$work/log1.txt" "^scene active: 40 "
check "$work/log1.txt" "^\[BRIMBLE\] \(EntryPoint : Awake\) "
check "$work/log1.txt" "^\[BRIMBLE\] \(PlatformMobile : FinishLoad\) Save loaded"
# Every game line carries its caller.
if grep -vE '^(scene active: |\[BRIMBLE\] \([^ ]* : [^ ]+\) )' "$work/log1.txt" | grep -q .; then
  echo "FAIL: lines outside the log form:"; grep -vE '^(scene active: |\[BRIMBLE\] )' "$work/log1.txt"; fail=1
fi

# Without a sign-in answer the menu still comes, at about 3 s.
"$bin" --headless --debug --seconds 5 --platform-delay 100 --data-dir "$work/d2" --log "$work/log2.txt" || fail=1
check "$work/log2.txt" "Finished loading save\.$"
check "$work/log2.txt" "^scene active: 40 "

exit $fail
