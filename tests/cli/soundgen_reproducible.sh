#!/usr/bin/env bash
# The sound generator makes the committed sounds again, byte for byte: every effect, every car's
# clips and the music tracks, which stay a few MB for the whole set.
source "$(dirname "$0")/../support/cli.sh"
use_tool soundgen

assets="${COUNTERSTEER_ASSETS:?COUNTERSTEER_ASSETS names the assets folder}"
"$bin" "$work/out" >"$work/list" 2>"$work/err" || { echo "FAIL: soundgen exit $?"; cat "$work/err"; exit 1; }
made=0
while IFS= read -r file; do
  rel="${file#"$work/out/"}"
  made=$((made + 1))
  cmp -s "$file" "$assets/Resources/$rel" || { echo "FAIL: $rel differs from the committed file"; fail=1; }
done <"$work/list"
tracks=$(grep -c '/Audio/Music/Countersteer!.*\.ogg$' "$work/list")
[ "$tracks" -ge 3 ] && [ "$tracks" -le 5 ] || { echo "FAIL: $tracks music tracks, want 3 to 5"; fail=1; }
bytes=$(cat "$assets"/Resources/Audio/Music/*.ogg | wc -c)
[ "$bytes" -lt $((4 * 1024 * 1024)) ] || { echo "FAIL: the music takes $bytes bytes"; fail=1; }
[ "$made" -gt 40 ] || { echo "FAIL: soundgen wrote only $made files"; fail=1; }
exit $fail
