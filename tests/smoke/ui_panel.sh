#!/usr/bin/env bash
# The UI test screen in a real window (Xvfb and Mesa's software GL under scripts/test.sh): the
# panel, its title and the selected button show in the screenshot. $1 is the program.
source "$(dirname "$0")/../support/smoke.sh"
program="$bin"

"$program" --data-dir "$work/data" --scene ui-test --frames 30 --screenshot "$work/out.png" \
  --log "$work/log" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ] || [ ! -s "$work/out.png" ]; then
  echo "FAIL: exit $code, screenshot $( [ -s "$work/out.png" ] && echo written || echo missing)"
  cat "$work/err" "$work/log"
  exit 1
fi

python3 - "$work/out.png" "$(dirname "$0")/../support" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png

w, h, rows = read_png(sys.argv[1])
px = lambda x, y: tuple(rows[y][x * 3:x * 3 + 3])
# Canvas units: the 1920 x 1080 reference, centre at the middle, y up.
def at(ux, uy):
    return px(int(w / 2 + ux * w / 1920), int(h / 2 - uy * h / 1080))

def near(got, want, tol=40):
    return all(abs(g - c) <= tol for g, c in zip(got, want))

def count(box, pred):
    (x0, y0), (x1, y1) = box
    n = 0
    for uy in range(y0, y1, 4):
        for ux in range(x0, x1, 4):
            n += pred(at(ux, uy))
    return n

panel = (26, 41, 77)
selected = (255, 153, 0)
normal = (107, 115, 133)
failures = []
if not near(at(-420, -280), panel): failures.append(f"panel corner {at(-420, -280)}")
if not near(at(-220, 40), selected): failures.append(f"selected button {at(-220, 40)}")
if not near(at(-220, -110), normal): failures.append(f"other button {at(-220, -110)}")
# The title: light glyph pixels over the panel, in white and in the tag's yellow.
white = count(((-400, 150), (400, 250)), lambda p: min(p) > 200)
yellow = count(((-400, 150), (400, 250)), lambda p: p[0] > 200 and p[1] > 150 and p[2] < 90)
if white < 20: failures.append(f"title glyphs {white}")
if yellow < 5: failures.append(f"coloured title glyphs {yellow}")
# The button's label: dark glyph pixels on the orange.
dark = count(((-200, 0), (200, 40)), lambda p: max(p) < 90)
if dark < 5: failures.append(f"button label glyphs {dark}")
if failures:
    print("ui_panel: " + "; ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"ui_panel: ok ({w}x{h}, title {white}+{yellow}, label {dark})")
PY
