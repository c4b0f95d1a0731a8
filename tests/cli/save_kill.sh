#!/usr/bin/env bash
# The game killed (SIGKILL) at seeded moments while it writes its save loses no saved key: 50
# short runs on one data folder, each finding one copy hollow or missing so that it writes the
# repaired copies, each killed somewhere in its run; after every kill both copies together still
# hold every key with its value, and the next start reads them all.
source "$(dirname "$0")/../support/cli.sh"

RANDOM=20240611
count=40
d="$work/d"
mkdir -p "$d/cloud"

blob() {
  printf '\xef\xbb\xbf<?xml version="1.0" encoding="utf-8"?>\n<ArrayOfKeyValuePairSerializeable xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">\n'
  local i
  for ((i = $1; i < $2; i++)); do
    printf '  <KeyValuePairSerializeable>\n    <key>KILL_%d</key>\n    <value xsi:type="xsd:int">%d</value>\n  </KeyValuePairSerializeable>\n' "$i" "$((i * 7))"
  done
  printf '</ArrayOfKeyValuePairSerializeable>'
}
set_cloud() { "$@" | sed 's/"/\\"/g' >"$d/cloud/CloudSave"; }
local_blob() { sqlite3 "$d/prefs.sqlite3" "SELECT CAST(value AS TEXT) FROM prefs WHERE key = CAST('GameSave' AS BLOB);"; }
cloud_blob() { sed 's/\\"/"/g' "$d/cloud/CloudSave" 2>/dev/null; }
# held TEXT...: how many KILL keys the texts hold with their own value.
held() {
  cat "$@" | awk '/<key>KILL_[0-9]+<\/key>/ { match($0, /KILL_[0-9]+/); n = substr($0, RSTART + 5, RLENGTH - 5); next }
    n != "" { if ($0 ~ ">" n * 7 "<") ok[n] = 1; n = "" }
    END { c = 0; for (k in ok) c++; print c }'
}

# The first run makes the store; the copies then start split: half the keys in each.
"$bin" --headless --seconds 1 --data-dir "$d" || { echo "FAIL: first run"; exit 1; }
set_cloud blob 0 20
blob 20 "$count" >"$work/half.xml"
sqlite3 "$d/prefs.sqlite3" "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (CAST('GameSave' AS BLOB), 2, readfile('$work/half.xml'));"

# How long an unkilled run takes here (sanitizer builds are slower): kills land within it.
start=$(date +%s%N)
"$bin" --headless --seconds 2 --data-dir "$work/timing" || fail=1
span=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$span" -ge 5 ] || span=5

kills=0
for ((run = 0; run < 50; run++)); do
  local_blob >"$work/local.xml"; cloud_blob >"$work/cloud.xml"
  # Spoil one copy when the other holds everything, so this run must write.
  if [ "$(held "$work/local.xml")" -eq "$count" ] && [ $((run % 2)) -eq 0 ]; then
    set_cloud printf '%s' "$(blob 0 0)"
  elif [ "$(held "$work/cloud.xml")" -eq "$count" ]; then
    sqlite3 "$d/prefs.sqlite3" "DELETE FROM prefs WHERE key = CAST('GameSave' AS BLOB);"
  fi
  # A moment within a run as long as the timed one (or longer): most land before the quit
  # writes the blob, some while it does.
  ms=$(( RANDOM % span + 1 ))
  seconds=$(( RANDOM % 2 + 2 ))
  { timeout -s KILL "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))" "$bin" --headless --seconds "$seconds" \
      --data-dir "$d" 2>>"$work/err"; } 2>/dev/null
  [ $? -eq 137 ] && kills=$((kills + 1))
  local_blob >"$work/local.xml"; cloud_blob >"$work/cloud.xml"
  got=$(held "$work/local.xml" "$work/cloud.xml")
  if [ "$got" -ne "$count" ]; then
    echo "FAIL: run $run killed after $ms ms: the copies hold $got of $count keys"; fail=1; break
  fi
done
[ "$kills" -ge 10 ] || { echo "FAIL: only $kills of 50 runs were killed in their run (too few to show anything)"; fail=1; }

# The next start reads every key.
"$bin" --headless --debug --seconds 2 --data-dir "$d" --log "$work/last.txt" || fail=1
loaded=$(grep -oE 'Save loaded: [0-9]+ keys' "$work/last.txt" | grep -oE '[0-9]+' | head -n1)
[ "${loaded:-0}" -ge "$count" ] || { echo "FAIL: the next start loaded ${loaded:-no} keys"; cat "$work/last.txt"; fail=1; }
exit $fail
