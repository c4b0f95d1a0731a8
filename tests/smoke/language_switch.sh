#!/usr/bin/env bash
# The language-check scene in a real window: its label is redrawn in each language it is switched
# to, and Cyrillic, Chinese, Japanese and Korean letters are drawn as themselves: each differs
# from a row of as many characters that no font has, which is what missing glyphs look like.
# $1 is the program.
source "$(dirname "$0")/../support/smoke.sh"
program="$bin"

names=(english russian marks7 simplified traditional marks4 japanese korean)
for step in "${!names[@]}"; do
  frames=$((step * 4 + 3))
  if ! "$program" --scene language-check --frames "$frames" --data-dir "$work/data-$step" \
      --screenshot "$work/${names[$step]}.png" >"$work/${names[$step]}.log" 2>&1; then
    echo "FAIL: the ${names[$step]} run failed"
    cat "$work/${names[$step]}.log"
    exit 1
  fi
done

python3 - "$work" "$(dirname "$0")/../support" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png

def pixels(path):
    # Only the colour channels: the label's pixels, row by row.
    return read_png(path)[2]

work = sys.argv[1]
shots = {n: pixels(f"{work}/{n}.png") for n in
         ["english", "russian", "marks7", "simplified", "traditional", "marks4", "japanese", "korean"]}
fail = False
for name, rows in shots.items():
    # White letters on the blue panel: some pixels near white.
    bright = sum(1 for r in rows for i in range(0, len(r), 3) if min(r[i], r[i + 1], r[i + 2]) > 200)
    if bright < 50:
        print(f"FAIL: no letters in the {name} screenshot ({bright} bright pixels)")
        fail = True
for a, b, why in [("english", "russian", "switching to Russian redraws the label"),
                  ("russian", "marks7", "Cyrillic letters are drawn"),
                  ("simplified", "traditional", "Chinese characters are drawn"),
                  ("simplified", "marks4", "Chinese characters are drawn"),
                  ("japanese", "korean", "Japanese and Korean characters are drawn"),
                  ("english", "japanese", "switching to Japanese redraws the label")]:
    if shots[a] == shots[b]:
        print(f"FAIL: the {a} and {b} screenshots are the same; expected: {why}")
        fail = True
sys.exit(1 if fail else 0)
PY
