#!/usr/bin/env bash
# The splash in a real window: after the fade from black and the slide, the title and the orange
# "press any key" panel at its resting place, its label in dark glyphs; nothing of the black
# overlay left. $1 is the program.
source "$(dirname "$0")/../support/smoke.sh"
scene=2
run --seconds 8 --screenshot "$work/splash.png"
[ -s "$work/splash.png" ] || { echo "FAIL: no screenshot"; exit 1; }

python3 - "$work/splash.png" "$(dirname "$0")/../support" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png

w, h, rows = read_png(sys.argv[1])
px = lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])
def at(ux, uy):  # Canvas units of the 1920 x 1080 reference, centre at the middle, y up
    return px(int(w / 2 + ux * w / 1920), int(h / 2 - uy * h / 1080))
def near(got, want, tol=40):
    return all(abs(g - c) <= tol for g, c in zip(got, want))
def count(box, pred):
    (x0, y0), (x1, y1) = box
    return sum(pred(at(ux, uy)) for uy in range(y0, y1, 4) for ux in range(x0, x1, 4))

backdrop, orange = (15, 18, 28), (255, 140, 13)
failures = []
if not near(at(-900, 500), backdrop): failures.append(f"corner {at(-900, 500)} is not the backdrop")
if not near(at(-400, -250), orange): failures.append(f"panel's left end {at(-400, -250)} is not orange")
if not near(at(400, -190), orange): failures.append(f"panel's right end {at(400, -190)} is not orange")
title = count(((-700, 100), (700, 260)), lambda p: min(p) > 200)
label = count(((-400, -260), (400, -180)), lambda p: max(p) < 90)
if title < 40: failures.append(f"title glyphs {title}")
if label < 20: failures.append(f"panel label glyphs {label}")
if failures:
    print("splash: " + "; ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"splash: ok ({w}x{h}, title {title}, label {label})")
PY
