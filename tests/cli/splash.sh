#!/usr/bin/env bash
# The splash from the command line (scene 2 is reached only this way): keys during the black, the
# fade and the slide do nothing; the first key after the panel is in makes one white fade through
# the loading scene to the main menu.
source "$(dirname "$0")/../support/cli.sh"

cat > "$work/keys" <<'KEYS'
1.0s key:Return 1
1.1s key:Return 0
2.0s key:Space 1
2.1s key:Space 0
3.6s key:A 1
3.7s key:A 0
5.0s key:Return 1
5.1s key:Return 0
5.5s key:Return 1
5.6s key:Return 0
KEYS
"$bin" --headless --debug --scene 2 --seconds 9 --input "$work/keys" --data-dir "$work/d" --log "$work/log" ||
  { echo "FAIL: exit $?"; fail=1; }
order=$(grep -E "^scene active: " "$work/log" | tr '\n' '|')
[ "$order" = "scene active: 2 Splash|scene active: 3 Loading|scene active: 40 Menu|" ] ||
  { echo "FAIL: scene order '$order'"; fail=1; }
for line in "---------------------Splash Screen---------------------" "Splash Screen Fade In" \
            "Splash Screen - Slide in Press Any Key" "Key Pressed: Going to Main Menu" "Splash Screen - Check for Input"; do
  n=$(grep -cF -- "$line" "$work/log")
  [ "$n" -eq 1 ] || { echo "FAIL: '$line' logged $n times, want once"; fail=1; }
done
before "$work/log" "Splash Screen Fade In" "Splash Screen - Slide in Press Any Key"
before "$work/log" "Splash Screen - Slide in Press Any Key" "Key Pressed: Going to Main Menu"
before "$work/log" "Splash Screen - Check for Input" "^scene active: 3 "
check "$work/log" "Starting Load Splash Screen Camera Quality Settings"
check "$work/log" "med settings"
exit $fail
