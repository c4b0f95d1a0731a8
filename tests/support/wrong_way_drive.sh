# The wrong-way drive on the first drift circuit (sourced by its command-line check and its window
# smoke test, after cli.sh): Play, then after the countdown three seconds on, then the brake held:
# it stops the car and, at walking pace, drives it backwards.
cat >"$work/turn.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
4.0s Throttle 1
7.0s Throttle 0
7.0s Brake 1
SCRIPT
