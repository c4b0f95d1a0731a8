#!/usr/bin/env bash
# The garage (scene 41) in a window on a completed save with car 2, colour 4 (orange) and livery 1
# saved: that car's model, orange, under the fixed camera, the three rows below it. Then, driven
# by keys as a player would: down to the colour row and one step right, and the model is green.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
scene=41

seed_save "$work/data" HAS_COMPLETED_GAME=1 SELECTED_CAR=2 SELECTED_COLOR=4 SELECTED_LIVERY=1
run --seconds 2 --screenshot "$work/garage.png"
grep -q "scene active: 41 Garage" "$work/log" || { echo "FAIL: the garage did not become active"; fail=1; }

cat >"$work/in.txt" <<'SCRIPT'
0.5s key:Down 1
0.6s key:Down 0
0.8s key:Down 1
0.9s key:Down 0
1.1s key:Right 1
1.2s key:Right 0
SCRIPT
run --seconds 2 --input "$work/in.txt" --screenshot "$work/green.png"

is_orange() { read -r r g b _ <<<"$1"; [ "$r" -gt 180 ] && [ "$g" -gt 60 ] && [ "$g" -lt 170 ] && [ "$b" -lt 70 ]; }
is_green() { read -r r g b _ <<<"$1"; [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 40)) ]; }
orange=$("$checker" "$work/garage.png" count 0.3 0.2 0.7 0.6 170,60,0 255,170,70)
[ "$orange" -gt 3000 ] || { echo "FAIL: only $orange orange pixels of the model"; fail=1; }
green=$("$checker" "$work/green.png" count 0.3 0.2 0.7 0.6 0,90,0 120,255,120)
left=$("$checker" "$work/green.png" count 0.3 0.2 0.7 0.6 170,60,0 255,170,70)
[ "$green" -gt 3000 ] || { echo "FAIL: only $green green pixels after the colour step"; fail=1; }
[ "$left" -lt 500 ] || { echo "FAIL: $left orange pixels left after the colour step"; fail=1; }
exit $fail
