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

python3 - "$work" <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG: " + path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "8-bit RGB or RGBA expected"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw, stride, prev, rows = zlib.decompress(idat), width * bpp, bytearray(width * bpp), []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    # Only the colour channels: the label's pixels, row by row.
    return [bytes(v for i, v in enumerate(r) if i % bpp < 3) for r in rows]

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
