#!/usr/bin/env bash
# A run watched again in a window, driven from the keyboard as a player would: Play, drive off,
# end the run (the debug build's finish key), down to the post-game screen's Replay and Return,
# then Space pauses the replay with the car out on the road: the start line's white stripe has
# moved down from where it lay before the start (once the camera had swept in), and later it lies
# where it was, give or take a few rows (the follow camera glides on while the replay is paused, and
# leads the car by its speed at the pause). Space again and held Left rewind it: the car stands on
# the grid again and the stripe is back. Each run is on the fixed frame, so the pause lands on the
# same frame of the run in every shot, however busy the machine.
source "$(dirname "$0")/../support/smoke.sh"
source "$(dirname "$0")/../support/replay_watch.sh"
need_checker

watch_script "$work/watch.txt" Space
{ cat "$work/watch.txt"; cat <<'SCRIPT'
18.0s key:Space 1
18.1s key:Space 0
18.3s key:Left 1
SCRIPT
} >"$work/rewind.txt"

# Each run on the fixed frame, so the pause lands on the same frame of the run in every shot.
run() { watch_run --fixed-frame "$@"; }
printf '# Waiting on the grid.\n' >"$work/wait.txt"
run --input "$work/wait.txt" --seconds 3 --screenshot "$work/grid.png"
# The pause comes at 16 s; the shots once the camera's glide has settled.
run --input "$work/watch.txt" --seconds 17.2 --screenshot "$work/paused.png"
run --input "$work/watch.txt" --seconds 17.9 --screenshot "$work/later.png"
check "$work/log" "Starting playback of [1-9][0-9]* keys"
run --input "$work/rewind.txt" --seconds 22 --screenshot "$work/rewound.png"

# The first row (in thousandths of the screen's height) where the start line's white stripe shows
# on the road left of the car; 0 when it shows nowhere between 0.15 and 0.75.
stripe() {
  local shot="$1" y r g b
  for y in $(seq 150 5 750); do
    read -r r g b _ < <("$checker" "$shot" pixel 0.45 "0.$(printf %03d "$y")") || { echo "FAIL: cannot read $shot"; exit 1; }
    if [ "$r" -gt 220 ] && [ "$g" -gt 220 ] && [ "$b" -gt 220 ]; then echo "$y"; return; fi
  done
  echo 0
}
grid=$(stripe "$work/grid.png")
paused=$(stripe "$work/paused.png")
later=$(stripe "$work/later.png")
rewound=$(stripe "$work/rewound.png")
[ "$grid" -gt 0 ] || { echo "FAIL: no start stripe before the start"; fail=1; }
# Out on the road the stripe lies lower on the screen (behind the car, or gone).
[ "$paused" -eq 0 ] || [ "$paused" -gt $((grid + 20)) ] || { echo "FAIL: the replay car is still at the start ($grid, $paused)"; fail=1; }
# The camera still glides a little after the pause: a stripe within two sampling steps has not
# moved; a running replay leaves it far behind.
[ "$later" -ge $((paused - 10)) ] && [ "$later" -le $((paused + 10)) ] || {
  echo "FAIL: the paused replay moved ($paused, then $later)"; fail=1; }
[ "$rewound" -ge $((grid - 5)) ] && [ "$rewound" -le $((grid + 5)) ] || {
  echo "FAIL: the rewound replay is not back at the start ($grid, $rewound)"; fail=1; }
# The car in the middle column each time (below the middle while the camera leads it).
for shot in paused rewound; do
  [ "$("$checker" "$work/$shot.png" count 0.49 0.44 0.51 0.70 221,221,221 255,255,255)" -ge 20 ] ||
    { echo "FAIL: no car in the middle of $shot.png"; fail=1; }
done
exit $fail
