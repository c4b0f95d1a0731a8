#!/usr/bin/env bash
# The event list's track pictures: the track tool draws one per picture code from the tracks'
# data, and the committed pictures are exactly what it draws; each is 256 pixels square, clear in
# the corner and holds a white shape of a fair size.
source "$(dirname "$0")/../support/cli.sh"
use_tool trackcheck
checker="$(dirname "$game")/../tools/pixelcheck/pixelcheck"
[ -x "$checker" ] || { echo "FAIL: no pixel checker at $checker"; exit 1; }

codes=(TUT1 TUT2 TUT3 DA1 DA2 DA3 DA4 DA5 DA6 DA7 DA8 DA9 DT1 DT2 DT3 DT4 DT5 DT6 DT7 DT8 DT9 DT10
       MTNDT1 MTNDT2 MTNDT3 MTNDT4 ND1 ND2 ND3 ND4 ND5)
"$bin" --silhouettes "$work/s" > "$work/out" || { echo "FAIL: --silhouettes exit $?"; cat "$work/out"; fail=1; }
grep -q ': fail' "$work/out" && { echo "FAIL: pictures failed"; cat "$work/out"; fail=1; }
[ "$(wc -l < "$work/out")" -eq 31 ] || { echo "FAIL: $(wc -l < "$work/out") pictures, want 31"; cat "$work/out"; fail=1; }
# The obstacle-course tutorials show the second obstacle course: its picture comes from that track.
grep -qx "DA2: Driftkhana_Track_2" "$work/out" || { echo "FAIL: DA2 is not drawn from Driftkhana_Track_2"; fail=1; }
committed="$COUNTERSTEER_ASSETS/Resources/Textures/TrackSilhouettes"
for code in "${codes[@]}"; do
  file="$committed/$code.png"
  [ -f "$file" ] || { echo "FAIL: no picture for $code"; fail=1; continue; }
  cmp -s "$file" "$work/s/$code.png" || { echo "FAIL: $code.png differs from what the tool draws"; fail=1; }
  [ "$("$checker" "$file" size)" = "256 256" ] || { echo "FAIL: $code is $("$checker" "$file" size)"; fail=1; }
  read -r _ _ _ a <<<"$("$checker" "$file" pixel 0 0)"
  [ "$a" = "0" ] || { echo "FAIL: $code: the corner is not clear (alpha $a)"; fail=1; }
  white=$("$checker" "$file" count 0 0 255 255 250,250,250 255,255,255)
  [ "$white" -ge 600 ] || { echo "FAIL: $code: only $white white pixels"; fail=1; }
done
# Nothing else in the folder: one picture per code.
[ "$(ls "$committed" | wc -l)" -eq 31 ] || { echo "FAIL: $(ls "$committed" | wc -l) files in $committed"; fail=1; }
# A folder that cannot be made is refused.
expect 2 1 -- --silhouettes /proc/none/x
exit $fail
