#!/usr/bin/env bash
# A drift on the first circuit, headless, driven as a player would: Play, throttle, a flick with
# the handbrake into the first corner, then counter-steer round it with the keys alone (all or
# nothing) and a lift of the throttle. The slide pays into a combo, which is banked six seconds
# after the last points ("DRIFT EXPIRED " and the amount, above 0); the car never spins out.
source "$(dirname "$0")/../support/cli.sh"

cat >"$work/drift.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
1.0s Throttle 1
# Into the first right-hander at about 70 km/h: a flick right with a short pull of the handbrake.
5.6s Horizontal 1
5.6s Handbrake 1
5.9s Handbrake 0
# Keys only, all or nothing: counter-steer, let go, counter-steer again with a lift of the
# throttle to hold the slide round the corner.
6.0s Horizontal -1
6.5s Horizontal 0
6.8s Horizontal -1
7.0s Throttle 0
7.4s Throttle 1
# Out of the corner: wheel straight, then off the throttle.
8.0s Horizontal 0
9.0s Throttle 0
SCRIPT
"$bin" --headless --scene 21 --input "$work/drift.txt" --seconds 18 --data-dir "$work/data" --log "$work/log" \
  2>"$work/err" || { echo "FAIL: exit $?"; cat "$work/err"; fail=1; }
check "$work/log" "DRIFT EXPIRED [1-9][0-9]*$"
if grep -q "Spun out" "$work/log"; then echo "FAIL: the car spun out"; cat "$work/log"; fail=1; fi
exit $fail
