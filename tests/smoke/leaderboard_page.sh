#!/usr/bin/env bash
# The leaderboard page in a window, from a store-service file seeded with twelve scores on the
# first tutorial's board, the player's among them: the page opens on the entries around the
# player, drawn as eight rows (no "loading..." panel over them), the filter row selected above.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
scene=leaderboard-test

me="${USER:-player}"
mkdir -p "$work/data/store"
{
  printf '{"leaderboards": {"countersteer.board.00.drifting": ['
  for i in $(seq 0 10); do printf '{"player": "rival:%d", "name": "Rival %d", "score": %d, "details": [%d]}, ' \
    "$i" "$i" $((12000 - i * 900)) $((i % 6)); done
  printf '{"player": "local:%s", "name": "%s", "score": 4321, "details": [2]}' "$me" "$me"
  printf ']}}\n'
} >"$work/data/store/service.json"

run --seconds 3 --screenshot "$work/page.png"
grep -q "LeaderboardScreenUpdater: Fetching scores: Drift_Tutorial_1(AroundUser)" "$work/log" \
  || { echo "FAIL: the page did not ask for the entries around the player"; fail=1; }

is_row() { read -r r g b _ <<<"$1"; [ "$r" -gt 150 ] && [ "$g" -gt 150 ] && [ "$b" -gt 170 ]; }
is_orange() { read -r r g b _ <<<"$1"; [ "$r" -gt 200 ] && [ "$g" -gt 100 ] && [ "$g" -lt 200 ] && [ "$b" -lt 60 ]; }
expect_px() {
  local what="$1" test="$2" x="$3" y="$4" got
  got=$(rgb "$work/page.png" "$x" "$y")
  "$test" "$got" || { echo "FAIL: $what at $x,$y is $got"; fail=1; }
}
# The selected filter row at the top; the first and the last rows' light backgrounds (where the
# status panel would be drawn while loading, or with no results).
expect_px "the selected filter row" is_orange 0.40 0.185
expect_px "the first row" is_row 0.30 0.315
expect_px "the middle rows" is_row 0.30 0.50
expect_px "the eighth row" is_row 0.30 0.795
# Dark text on the rows: the names and scores are drawn.
dark=$("$checker" "$work/page.png" count 0.25 0.28 0.80 0.82 0,0,0 90,90,90)
[ "$dark" -gt 2000 ] || { echo "FAIL: only $dark dark text pixels on the rows"; fail=1; }
exit $fail
