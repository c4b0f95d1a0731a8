#!/usr/bin/env bash
# The store service's own screens drawn over the game in a real window: the sign-in screen while
# the service answers, the achievements and one leaderboard, each a dark panel with a gold frame
# and text; Escape closes a screen. $1 is the program.
source "$(dirname "$0")/../support/smoke.sh"
scene=store-screens

shot() {  # NAME INPUT-LINES SECONDS [FLAGS...]
  local name="$1" keys="$2" seconds="$3"
  shift 3
  printf "%b" "$keys" > "$work/$name.keys"
  run --seconds "$seconds" --input "$work/$name.keys" --screenshot "$work/$name.png" "$@"
  [ -s "$work/$name.png" ] || { echo "FAIL: no screenshot of $name"; exit 1; }
  cp "$work/log" "$work/$name.log"
}
# Signing in again after signing out: the sign-in screen shows until the service answers (a
# minute on, long after the run).
shot signin "1.0s key:1 1\n1.1s key:1 0\n" 2.5 --platform-delay 60
shot achievements "1.0s key:2 1\n1.1s key:2 0\n" 3
shot board "1.0s key:3 1\n1.1s key:3 0\n" 3
shot closed "1.0s key:2 1\n1.1s key:2 0\n2.0s key:Escape 1\n2.1s key:Escape 0\n" 3

python3 - "$work" "$(dirname "$0")/../support" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png

failures = []
def look(name):
    w, h, rows = read_png(f"{sys.argv[1]}/{name}.png")
    px = lambda fx, fy: tuple(rows[int(fy * (h - 1))][int(fx * (w - 1)) * 3:int(fx * (w - 1)) * 3 + 3])
    count = lambda pred: sum(pred(tuple(rows[y][x * 3:x * 3 + 3]))
                             for y in range(int(h * 0.12), int(h * 0.88), 2) for x in range(int(w * 0.17), int(w * 0.83), 2))
    panel = px(0.5, 0.85)          # Inside the panel, below the text
    light = count(lambda p: min(p) > 170)            # Text
    gold = sum(1 for y in range(h // 4, 3 * h // 4)
               for p in [tuple(rows[y][int(w * 0.15) * 3 + dx * 3:int(w * 0.15) * 3 + dx * 3 + 3]) for dx in range(-4, 5)]
               if p[0] > 200 and 150 < p[1] < 220 and p[2] < 90)
    return panel, light, gold

for name in ("signin", "achievements", "board"):
    panel, light, gold = look(name)
    if not (panel[2] > panel[0] and max(panel) < 80): failures.append(f"{name}: panel colour {panel}")
    if light < 150: failures.append(f"{name}: text pixels {light}")
    if gold < 20: failures.append(f"{name}: frame pixels {gold}")
panel, light, gold = look("closed")
if gold > 0: failures.append(f"closed: the frame still shows ({gold})")
if failures:
    print("store_screens: " + "; ".join(failures), file=sys.stderr)
    sys.exit(1)
print("store_screens: ok")
PY
[ $? -eq 0 ] || fail=1
exit $fail
