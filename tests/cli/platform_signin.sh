#!/usr/bin/env bash
# The store service's start-up sign-in and the save load: a signed-in start loads the save well
# before the entry scene's 3 s limit; a start whose sign-in fails loads the local blob, and so
# does one whose cloud load fails; the main menu comes every time.
source "$(dirname "$0")/../support/cli.sh"

data="$work/d"

# Signed in: the cloud copy is asked for and the save loads before the wait ends.
"$bin" --headless --debug --seconds 5 --data-dir "$data" --log "$work/ok.txt" || { echo "FAIL: exit $?"; fail=1; }
check "$work/ok.txt" "\[Google Play\] Automatic sign in successful\.$"
before "$work/ok.txt" "ProcessAuthentication: True" "ProcessCloudSave: True"
before "$work/ok.txt" "ProcessCloudSave: True" "Save loaded"
before "$work/ok.txt" "Save loaded" "Finished loading save\.$"
check "$work/ok.txt" "^scene active: 40 "
# One second of frames is enough to be in the menu with the save loaded.
"$bin" --headless --debug --frames 64 --data-dir "$work/quick" --log "$work/quick.txt" || fail=1
before "$work/quick.txt" "Save loaded" "Finished loading save\.$"
check "$work/quick.txt" "^scene active: 40 "

# A local blob of three keys, as an earlier run of the game would have left it.
blob="$work/blob.xml"
printf '\xef\xbb\xbf<?xml version="1.0" encoding="utf-8"?>\n<ArrayOfKeyValuePairSerializeable xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">\n  <KeyValuePairSerializeable>\n    <key>SELECTED_CAR</key>\n    <value xsi:type="xsd:int">3</value>\n  </KeyValuePairSerializeable>\n  <KeyValuePairSerializeable>\n    <key>TotalLevelsPlayed</key>\n    <value xsi:type="xsd:int">12</value>\n  </KeyValuePairSerializeable>\n  <KeyValuePairSerializeable>\n    <key>TimeAirborneInFreeRoam</key>\n    <value xsi:type="xsd:float">12.75</value>\n  </KeyValuePairSerializeable>\n</ArrayOfKeyValuePairSerializeable>' >"$blob"
sqlite3 "$data/prefs.sqlite3" "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (CAST('GameSave' AS BLOB), 2, readfile('$blob'));" \
  || { echo "FAIL: cannot seed the local blob"; fail=1; }
# Each failing start begins from that same save: the menu of the first stores keys of its own.
cp -r "$data" "$work/seeded"

# Sign-in fails (silent, then the sign-in screen): listeners hear false, the local blob loads.
"$bin" --headless --debug --seconds 5 --platform-fail signin --data-dir "$data" --log "$work/signin.txt" || fail=1
check "$work/signin.txt" "\[Google Play\] Automatic sign in failed: SignInRequired$"
check "$work/signin.txt" "\[Google Play\] Manual sign in failed: Canceled$"
before "$work/signin.txt" "ProcessAuthentication: False" "Save loaded: 3 keys"
before "$work/signin.txt" "Save loaded: 3 keys" "Finished loading save\.$"
check "$work/signin.txt" "^scene active: 40 "
[ "$(grep -c 'ProcessAuthentication:' "$work/signin.txt")" -eq 1 ] || { echo "FAIL: listeners told more than once"; fail=1; }

# The cloud load fails: the local blob is used.
"$bin" --headless --debug --seconds 5 --platform-fail cloud --data-dir "$work/seeded" --log "$work/cloud.txt" || fail=1
check "$work/cloud.txt" "\[Google Play\] Automatic sign in successful\.$"
before "$work/cloud.txt" "ProcessCloudSave: False" "Save loaded: 3 keys"
before "$work/cloud.txt" "Save loaded: 3 keys" "Finished loading save\.$"
check "$work/cloud.txt" "^scene active: 40 "
[ "$(grep -c 'ProcessAuthentication:' "$work/cloud.txt")" -eq 1 ] || { echo "FAIL: listeners told more than once"; fail=1; }

exit $fail
