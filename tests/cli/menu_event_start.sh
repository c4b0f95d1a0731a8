#!/usr/bin/env bash
# From boot, the main menu by keys alone: the event page, the drift mode, its second track and
# Play start that event (scene 25); leaving it from its pre-game screen comes back to the event
# page with that track still chosen, where the keys start it again. Another run takes the main
# page's free-roam button to the overworld through a loading screen with a hint.
source "$(dirname "$0")/../support/cli.sh"

# Menu keys: Return presses the selected button, arrows move between controls or step a row.
press() { echo "$1 key:$2 1"; echo "$(awk "BEGIN{print $1 + 0.1}")s key:$2 0"; }
{
  press 6 Return   # Events: the event page, its mode row selected
  press 6.5 Right  # Tutorial -> Drift
  press 7 Down     # the track row
  press 7.5 Right  # the drift mode's second track
  press 8 Down     # Play
  press 8.5 Return
  press 15 Escape  # the pre-game screen: leave the event
  press 21 Down    # back on the event page: the track row
  press 21.5 Down  # Play
  press 22 Return
} | sed 's/^\([0-9.]*\) /\1s /' >"$work/event.txt"

"$bin" --headless --debug --seconds 32 --input "$work/event.txt" --data-dir "$work/d1" --log "$work/event.log" \
  2>"$work/err" || { echo "FAIL: exit $?"; cat "$work/err"; fail=1; }
banner=$(grep -n -- "---------------------Main Menu---------------------" "$work/event.log" | head -1 | cut -d: -f1)
event=$(grep -n "^scene active: 25 DriftTrack5$" "$work/event.log" | head -1 | cut -d: -f1)
[ -n "$banner" ] && [ -n "$event" ] && [ "$banner" -lt "$event" ] || {
  echo "FAIL: menu banner at line ${banner:-none}, event scene at line ${event:-none}"
  grep "^scene active" "$work/event.log"; fail=1; }
order=$(grep -E "^scene active: (25|40) " "$work/event.log" | tr '\n' '|')
[ "$order" = "scene active: 40 Menu|scene active: 25 DriftTrack5|scene active: 40 Menu|scene active: 25 DriftTrack5|" ] || {
  echo "FAIL: menu and event scenes in the order '$order'"; fail=1; }

{
  press 6 Down     # Events -> Garage
  press 6.5 Down   # -> Leaderboards
  press 7 Down     # -> Free Roam
  press 7.5 Return
} | sed 's/^\([0-9.]*\) /\1s /' >"$work/roam.txt"
"$bin" --headless --debug --seconds 30 --input "$work/roam.txt" --data-dir "$work/d2" --log "$work/roam.log" \
  2>"$work/err" || { echo "FAIL: exit $?"; cat "$work/err"; fail=1; }
last=$(grep "^scene active: " "$work/roam.log" | tail -1)
[ "$last" = "scene active: 6 MenuWorld" ] || { echo "FAIL: ended at '$last'"; fail=1; }
hint=$(grep -n "Chosen hint index: " "$work/roam.log" | tail -1 | cut -d: -f1)
roam=$(grep -n "^scene active: 6 MenuWorld$" "$work/roam.log" | tail -1 | cut -d: -f1)
[ -n "$hint" ] && [ -n "$roam" ] && [ "$hint" -lt "$roam" ] || {
  echo "FAIL: hint at line ${hint:-none}, overworld at line ${roam:-none}"; fail=1; }

exit $fail
