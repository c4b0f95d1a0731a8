#!/usr/bin/env bash
# The debug scene hot keys on the keyboard: from boot to the main menu, then key 1 loads the first
# drift track, 3 the overworld, 0 the empty debug scene and 2 the main menu again.
source "$(dirname "$0")/../support/cli.sh"

cat >"$work/keys.txt" <<'TXT'
# The menu is up by 3.5 s; one key a quarter second.
3.5s key:1 1
3.75s key:1 0
4s key:3 1
4.25s key:3 0
4.5s key:0 1
4.75s key:0 0
5s key:2 1
5.25s key:2 0
TXT
expect 0 - -- --headless --debug --seconds 6 --input "$work/keys.txt" --data-dir "$work/d" --log "$work/log"
order=$(grep -E "^scene active: " "$work/log" | tr '\n' '|')
want="scene active: 0 Boot|scene active: 1 Entry|scene active: 40 Menu|scene active: 21 DriftTrack1|"
want+="scene active: 6 MenuWorld|scene active: 4 EmptyTest|scene active: 40 Menu|"
[ "$order" = "$want" ] || { echo "FAIL: scene order '$order'"; fail=1; }

exit $fail
