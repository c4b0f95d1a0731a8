#!/usr/bin/env bash
# The data folder: one that exists keeps its mode, through a link too; the player's controller
# mappings come from the data folder in use, never from the default one under HOME; the assets
# are found without COUNTERSTEER_ASSETS.
source "$(dirname "$0")/../support/cli.sh"

mode() { stat -c %a "$1"; }

mkdir "$work/shared" "$work/linked-target"
chmod 755 "$work/shared"
chmod 750 "$work/linked-target"
ln -s "$work/linked-target" "$work/link"
expect 0 0 -- --headless --frames 5 --data-dir "$work/shared"
expect 0 0 -- --headless --frames 5 --data-dir "$work/link"
[ "$(mode "$work/shared")" = 755 ] || { echo "FAIL: an existing data folder became $(mode "$work/shared")"; fail=1; }
[ "$(mode "$work/linked-target")" = 750 ] || { echo "FAIL: a linked data folder became $(mode "$work/linked-target")"; fail=1; }
[ -L "$work/link" ] || { echo "FAIL: the link to the data folder was replaced"; fail=1; }
[ -e "$work/linked-target/prefs.sqlite3" ] || { echo "FAIL: the game did not use the linked folder"; fail=1; }

# One mapping line, for a pad that exists nowhere.
mapping='03000000aaaa0000bbbb000000000000,Test Pad,a:b0,b:b1,platform:Linux,'
mkdir -p "$work/home/.local/share/countersteer" "$work/d"
echo "$mapping" >"$work/home/.local/share/countersteer/gamecontrollerdb.txt"
HOME="$work/home" expect 0 0 -- --headless --frames 5 --data-dir "$work/d" --log "$work/log1.txt"
if grep -q "$work/home" "$work/log1.txt"; then
  echo "FAIL: with --data-dir the mappings under HOME were read:"; grep "$work/home" "$work/log1.txt"; fail=1
fi
echo "$mapping" >"$work/d/gamecontrollerdb.txt"
HOME="$work/home" expect 0 0 -- --headless --frames 5 --data-dir "$work/d" --log "$work/log2.txt"
check "$work/log2.txt" "^input: 1 controller mappings from $work/d/gamecontrollerdb.txt$"

# The assets beside the program or the build's, without being told where.
bin=env
expect 0 0 -- -u COUNTERSTEER_ASSETS "$game" --headless --frames 5 --data-dir "$work/d"

exit $fail
