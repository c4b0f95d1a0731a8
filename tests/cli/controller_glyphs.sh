#!/usr/bin/env bash
# The pad glyphs: glyphgen draws both pad families and writes the glyph table, and the committed
# pictures and table are exactly what it writes.
source "$(dirname "$0")/../support/cli.sh"
use_tool glyphgen
resources="$COUNTERSTEER_ASSETS/Resources"

"$bin" "$work/r" > "$work/out" || { echo "FAIL: glyphgen exit $?"; cat "$work/out"; fail=1; }
cmp -s "$work/r/Prefabs/ControllerGlyphs.json" "$resources/Prefabs/ControllerGlyphs.json" ||
  { echo "FAIL: the committed glyph table differs from glyphgen's"; fail=1; }
for family in PadA PadB; do
  made=$(ls "$work/r/Textures/ControllerGlyphs/$family" | wc -l)
  kept=$(ls "$resources/Textures/ControllerGlyphs/$family" | wc -l)
  [ "$made" -eq 28 ] && [ "$kept" -eq "$made" ] || { echo "FAIL: $family: $made drawn, $kept committed"; fail=1; }
  for f in "$work/r/Textures/ControllerGlyphs/$family"/*.png; do
    cmp -s "$f" "$resources/Textures/ControllerGlyphs/$family/$(basename "$f")" ||
      { echo "FAIL: $family/$(basename "$f") differs"; fail=1; }
  done
done
expect 2 1 --
expect 2 1 -- "$work/r2" /no/such/font.ttf
exit $fail
