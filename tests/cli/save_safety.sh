#!/usr/bin/env bash
# The save store never throws a copy away and never writes outside the data folder: an offline
# first start keeps the cloud copy whole; a per-key store that cannot be written stops the start
# with one line; links in the data folder are not followed.
source "$(dirname "$0")/../support/cli.sh"

# blob STEM COUNT: a save blob of COUNT int keys STEM0.. with values 0..
blob() {
  printf '\xef\xbb\xbf<?xml version="1.0" encoding="utf-8"?>\n<ArrayOfKeyValuePairSerializeable xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">\n'
  local i
  for ((i = 0; i < $2; i++)); do
    printf '  <KeyValuePairSerializeable>\n    <key>%s%d</key>\n    <value xsi:type="xsd:int">%d</value>\n  </KeyValuePairSerializeable>\n' "$1" "$i" "$i"
  done
  printf '</ArrayOfKeyValuePairSerializeable>'
}
# cloud_copy FOLDER STEM COUNT: the cloud copy as an earlier signed-in run left it.
cloud_copy() {
  mkdir -p "$1/cloud"
  blob "$2" "$3" | sed 's/"/\\"/g' >"$1/cloud/CloudSave"
}
# keys FILE STEM: how many distinct STEM keys FILE holds.
keys() { grep -o "<key>$2[0-9]*</key>" "$1" | sort -u | wc -l; }

# An offline first start (no local save, sign-in failing after the entry scene's wait) leaves
# the cloud copy whole, with 3 keys and with 40; the next signed-in start loads all of them.
for n in 3 40; do
  d="$work/offline$n"
  cloud_copy "$d" CLOUD_ "$n"
  "$bin" --headless --debug --seconds 15 --platform-fail signin --platform-delay 4 --data-dir "$d" \
    --log "$work/offline$n.txt" 2>"$work/err" || { echo "FAIL: offline start exit $?"; fail=1; }
  got=$(sed 's/\\"/"/g' "$d/cloud/CloudSave" | keys /dev/stdin CLOUD_)
  [ "$got" -eq "$n" ] || { echo "FAIL: the cloud copy of $n keys holds $got after an offline start"; fail=1; }
  "$bin" --headless --debug --seconds 3 --data-dir "$d" --log "$work/online$n.txt" || fail=1
  check "$work/online$n.txt" "Save loaded: $((n + 1)) keys"
done

# A per-key store that cannot be written: exit 2 with one line, no success line in the log.
base="$work/base"
"$bin" --headless --seconds 1 --data-dir "$base" || fail=1
ro="$work/ro"; cp -r "$base" "$ro"; chmod a-w "$ro/prefs.sqlite3"
expect 2 1 -- --headless --debug --seconds 3 --data-dir "$ro" --log "$work/ro.txt"
grep -q "preferences store.*prefs.sqlite3 is read-only" "$work/err" || { echo "FAIL: read-only store:"; cat "$work/err"; fail=1; }
if grep -q "Save blob written\|flushed" "$work/ro.txt"; then echo "FAIL: a success line with a read-only store"; fail=1; fi
shm="$work/shm"; cp -r "$base" "$shm"; rm -f "$shm/prefs.sqlite3-shm"; mkdir "$shm/prefs.sqlite3-shm"
expect 2 1 -- --headless --seconds 1 --data-dir "$shm"
grep -q "prefs.sqlite3-shm is not a regular file" "$work/err" || { echo "FAIL: -shm folder:"; cat "$work/err"; fail=1; }
damaged="$work/damaged"; cp -r "$base" "$damaged"
sqlite3 "$damaged/prefs.sqlite3" "PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null
printf 'an overwritten page %.0s' $(seq 1 300) | dd of="$damaged/prefs.sqlite3" bs=4096 seek=1 conv=notrunc status=none
expect 2 1 -- --headless --seconds 1 --data-dir "$damaged"
grep -q "preferences store: the database is damaged" "$work/err" || { echo "FAIL: damaged store:"; cat "$work/err"; fail=1; }

# A data folder whose files are links into a sibling folder: after a run the sibling is as it was.
sib="$work/sibling"; mkdir -p "$sib/cloud"
cp "$base/prefs.sqlite3" "$sib/prefs.sqlite3"
cloud_copy "$sib" SIB_ 2
secret="$work/secret"; echo "root:x:0:0:not a save" >"$secret"
snapshot() { (cd "$sib" && find . -type f -exec sha256sum {} + | sort); }
before_sib=$(snapshot)
links="$work/links"; mkdir -p "$links"
ln -s "$sib/prefs.sqlite3" "$links/prefs.sqlite3"
ln -s "$sib/cloud" "$links/cloud"
expect 2 1 -- --headless --seconds 2 --data-dir "$links"
grep -q "prefs.sqlite3 is a symbolic link" "$work/err" || { echo "FAIL: linked store:"; cat "$work/err"; fail=1; }
# With a store of its own, the linked cloud folder and a cloud variable linked elsewhere are
# neither read nor written.
rm "$links/prefs.sqlite3"
"$bin" --headless --debug --seconds 3 --data-dir "$links" --log "$work/links.txt" 2>"$work/err" || fail=1
check "$work/links.txt" "Cloud load failed: .*cloud is a symbolic link"
rm "$links/cloud"; mkdir "$links/cloud"; ln -s "$secret" "$links/cloud/CloudSave"
"$bin" --headless --debug --seconds 3 --data-dir "$links" --log "$work/links2.txt" 2>"$work/err" || fail=1
check "$work/links2.txt" "Cloud variable not read: .*CloudSave is not a readable plain file"
if grep -q "not a save" "$work/links2.txt"; then echo "FAIL: the linked cloud variable was read"; fail=1; fi
[ "$(cat "$secret")" = "root:x:0:0:not a save" ] || { echo "FAIL: the link's target was written"; fail=1; }
[ "$(snapshot)" = "$before_sib" ] || { echo "FAIL: the sibling folder changed"; fail=1; }

exit $fail
