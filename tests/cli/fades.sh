#!/usr/bin/env bash
# Scene changes: the start-up still reaches the main menu; a faded change goes through the
# loading scene; the loading scene entered without a target goes to the menu with one error.
source "$(dirname "$0")/../support/cli.sh"

"$bin" --headless --scene 1 --seconds 8 --data-dir "$work/d1" --log "$work/start.txt" || { echo "FAIL: start-up exit $?"; fail=1; }
check "$work/start.txt" "^scene active: 40 Menu$"

# fade-test fades 2 s to white, then the loading scene lets the menu in.
"$bin" --headless --debug --scene fade-test --seconds 6 --data-dir "$work/d2" --log "$work/fade.txt" || fail=1
order=$(grep -E "^scene active: " "$work/fade.txt" | tr '\n' '|')
[ "$order" = "scene active: 113 fade-test|scene active: 3 Loading|scene active: 40 Menu|" ] || {
  echo "FAIL: scene order '$order'"; fail=1; }
check "$work/fade.txt" "---------------------Loading Screen---------------------"
check "$work/fade.txt" "loading finished"

"$bin" --headless --scene 3 --seconds 1 --data-dir "$work/d3" --log "$work/noasync.txt" || fail=1
check "$work/noasync.txt" "^scene active: 40 Menu$"
n=$(grep -c "error: async is null" "$work/noasync.txt")
[ "$n" -eq 1 ] || { echo "FAIL: 'error: async is null' logged $n times"; fail=1; }

# A scene name the table does not know is refused on the command line.
expect 2 - -- --headless --scene NoSuchTrack --frames 1 --data-dir "$work/d4"

exit $fail
