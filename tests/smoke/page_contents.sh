#!/usr/bin/env bash
# The menu pages' contents in a real window (the pages-test scene): the credits with their orange
# headings and light lines, and the shape pad's controls with its coloured button glyphs. $1 is
# the program.
source "$(dirname "$0")/../support/smoke.sh"
scene=pages-test
run --seconds 1.5 --screenshot "$work/credits.png"
printf "0.5s key:4 1\n0.6s key:4 0\n" > "$work/keys"
run --seconds 1.5 --input "$work/keys" --screenshot "$work/padb.png"

python3 - "$work" "$(dirname "$0")/../support" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png

def pixels(name):
    w, h, rows = read_png(f"{sys.argv[1]}/{name}.png")
    return [tuple(rows[y][x * 3:x * 3 + 3]) for y in range(0, h, 2) for x in range(0, w, 2)]
near = lambda p, c, tol=45: all(abs(a - b) <= tol for a, b in zip(p, c))
failures = []
credits = pixels("credits")
heading = sum(near(p, (255, 158, 26)) for p in credits)
light = sum(min(p) > 200 for p in credits)
if heading < 30: failures.append(f"credits: heading pixels {heading}")
if light < 300: failures.append(f"credits: text pixels {light}")
padb = pixels("padb")
cross = sum(near(p, (115, 166, 255), 35) for p in padb)
circle = sum(near(p, (255, 89, 97), 35) for p in padb)
if cross < 10: failures.append(f"pad B: cross glyph pixels {cross}")
if circle < 10: failures.append(f"pad B: circle glyph pixels {circle}")
if failures:
    print("page_contents: " + "; ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"page_contents: ok (headings {heading}, text {light}, cross {cross}, circle {circle})")
PY
