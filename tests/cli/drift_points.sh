#!/usr/bin/env bash
# A drift on the first circuit, headless, driven as a player would: Play, throttle, a flick with
# the handbrake into the first corner, then counter-steer round it with the keys alone (all or
# nothing) and a lift of the throttle. The slide pays into a combo, which is banked six seconds
# after the last points ("DRIFT EXPIRED " and the amount, above 0); the car never spins out.
source "$(dirname "$0")/../support/cli.sh"

cat >"$work/drift.txt" <<'SCRIPT'
# Play; the run starts once the countdown is over, 4.7 s later.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 1
# Into the first right-hander at about 70 km/h: a flick right with a short pull of the handbrake.
10.35s Horizontal 1
10.35s Handbrake 1
10.65s Handbrake 0
# Keys only, all or nothing: counter-steer, let go, counter-steer again with a lift of the
# throttle to hold the slide round the corner.
10.75s Horizontal -1
11.25s Horizontal 0
11.55s Horizontal -1
11.75s Throttle 0
12.15s Throttle 1
# Out of the corner: wheel straight, then off the throttle.
12.75s Horizontal 0
13.75s Throttle 0
SCRIPT
"$bin" --headless --scene 21 --input "$work/drift.txt" --seconds 22.75 --data-dir "$work/data" --log "$work/log" \
  2>"$work/err" || { echo "FAIL: exit $?"; cat "$work/err"; fail=1; }
check "$work/log" "DRIFT EXPIRED [1-9][0-9]*$"
if grep -q "Spun out" "$work/log"; then echo "FAIL: the car spun out"; cat "$work/log"; fail=1; fi
exit $fail
