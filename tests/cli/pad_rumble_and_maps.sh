#!/usr/bin/env bash
# A pad at the start: the entry scene's rumble service reads the vibration setting, and the first
# input-map switch (the main menu's, to the menu maps, as the menu is made) lists the pad that was
# connected before it.
source "$(dirname "$0")/../support/cli.sh"

printf '1 pad connect\n' >"$work/pad.txt"
expect 0 - -- --headless --seconds 5 --input "$work/pad.txt" --data-dir "$work/d1" --log "$work/log1"
check "$work/log1" "VibrationSingleton Initialized\. VibrationStrength: 1$"

# From boot with the pad plugged in: the main menu switches to the menu maps, key 1 (a debug hot
# key) loads the first drift track (scene 21), whose screens switch the maps again, then the
# pause key opens the pause screen.
cat >"$work/boot.txt" <<'TXT'
1 pad connect
3.5s key:1 1
3.75s key:1 0
7s key:P 1
7.25s key:P 0
TXT
expect 0 - -- --headless --debug --seconds 8 --input "$work/boot.txt" --data-dir "$work/d2" --log "$work/log2"
before "$work/log2" "Finished loading save\." "\[0\] Joystick: "
before "$work/log2" "\[0\] Joystick: " "scene active: 21 DriftTrack1"
check "$work/log2" "Is Recognized: Yes"
check "$work/log2" "Joysticks attached: 1"
# The pad was listed once, at the first switch.
n=$(grep -c "\[0\] Joystick: " "$work/log2")
[ "$n" -eq 1 ] || { echo "FAIL: the pad list was logged $n times"; fail=1; }

exit $fail
