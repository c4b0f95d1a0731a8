#!/usr/bin/env bash
# The first drift circuit's screens in a window. Before Play: the pre-game screen with Play
# selected and, with the store's sign-in failing, the rank refresh's failure on the message panel
# at the right. During the countdown: its panel above the car. In the run, after Escape: the
# pause screen's two panels (mode and track at the left, Continue selected at the right) over the
# blurred scene, the pre-game page no longer drawn. The pre-game picture is taken once the
# follow camera has swept in from afar, so it frames the car on the grid as the pause does.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/in.txt" <<'SCRIPT'
# Play; the run starts once the countdown is over, 4.7 s later; pause 1.8 s into it.
0.5s key:Return 1
0.6s key:Return 0
6.5s key:Escape 1
6.6s key:Escape 0
SCRIPT

scene=21
# shoot NAME ARGS...: a run with its own data folder and log, named NAME.
shoot() {
  local name="$1"
  shift
  # The low graphics quality: no multisampling, so edges are a step until the pause blurs them.
  seed_save "$work/data_$name" GAME_SETTINGS_QUALITY_LEVEL=0
  data="$work/data_$name" log="$work/log_$name" run "$@"
}
shoot pregame --platform-fail signin --seconds 3 --screenshot "$work/pregame.png"
shoot countdown --input "$work/in.txt" --seconds 2.6 --screenshot "$work/countdown.png"
shoot pause --input "$work/in.txt" --seconds 7.4 --screenshot "$work/pause.png"

is_orange() { read -r r g b _ <<<"$1"; [ "$r" -gt 200 ] && [ "$g" -gt 100 ] && [ "$g" -lt 200 ] && [ "$b" -lt 60 ]; }
is_road() { read -r r g b _ <<<"$1"; [ "$r" -gt 60 ] && [ "$r" -lt 130 ] && [ "$((r > g ? r - g : g - r))" -lt 20 ] && [ "$b" -ge "$g" ]; }
is_grass() { read -r r g b _ <<<"$1"; [ "$g" -gt $((r + 40)) ] && [ "$g" -gt $((b + 40)) ]; }
# The message panel: dark, a touch of red (over the road or the verge).
is_message() { read -r r g b _ <<<"$1"; [ "$r" -lt 80 ] && [ "$r" -gt "$g" ] && [ "$g" -ge "$b" ]; }
# A screen panel: dark, a touch of blue.
is_panel() { read -r r g b _ <<<"$1"; [ "$r" -lt 80 ] && [ "$b" -gt "$r" ] && [ "$b" -lt 100 ]; }
is_dark() { read -r r g b _ <<<"$1"; [ "$r" -lt 60 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ]; }
expect_px() {
  local what="$1" test="$2" shot="$3" x="$4" y="$5" got
  got=$(rgb "$work/$shot.png" "$x" "$y")
  "$test" "$got" || { echo "FAIL: $shot: $what at $x,$y is $got"; fail=1; }
}

expect_px "the selected Play button" is_orange pregame 0.5 0.685
expect_px "the message panel" is_message pregame 0.70 0.40
grep -q "Couldn't update rank from leaderboard" "$work/log_pregame" || { echo "FAIL: no rank-refresh failure logged"; fail=1; }
# Between the finish line ahead and the car the follow camera frames in the middle.
expect_px "the road above the car" is_road pregame 0.47 0.43

expect_px "the countdown panel" is_dark countdown 0.47 0.40
expect_px "the road where Play was" is_road countdown 0.5 0.685

expect_px "the left pause panel" is_panel pause 0.1 0.5
expect_px "the selected Continue button" is_orange pause 0.77 0.40
# Where the pre-game page's mode panel is drawn before Play: the grass again.
expect_px "the grass under the hidden pre-game page" is_grass pause 0.1 0.12
grep -q "SHOWING THE PAUSE SCREEN!" "$work/log_pause" || { echo "FAIL: the pause screen was not shown"; fail=1; }
# Blurred: round the finish line ahead of the car the road and the line's white run into each
# other (a band of in-between greys); sharp, before Play, the line's edges are a step. A band, not
# one spot, since the follow camera frames the line a few rows apart from run to run.
soft() { "$checker" "$work/$1.png" count 0.48 0.33 0.52 0.43 110,110,110 240,240,240 12 || { echo "FAIL: cannot read $1.png"; exit 1; }; }
blurred=$(soft pause)
sharp=$(soft pregame)
{ [ "$blurred" -ge 300 ] && [ "$sharp" -lt 100 ]; } ||
  { echo "FAIL: pause: $blurred in-between grey pixels round the finish line, $sharp before Play: not blurred"; fail=1; }
exit $fail
