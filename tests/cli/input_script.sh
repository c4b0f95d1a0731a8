#!/usr/bin/env bash
# --input: a timeline runs; a malformed line stops the program with one line naming it, exit 2.
source "$(dirname "$0")/../support/cli.sh"

cat >"$work/good.txt" <<'TXT'
# press and release a few things
2 Throttle 1
0.25s key:Space 1
20 key:Space 0
4 pad connect
5 pad:a 1
6 touch:0 0.5 0.5
8 touch:0 up
30 Throttle 0
TXT
"$bin" --headless --frames 40 --input "$work/good.txt" --data-dir "$work/d1" >"$work/out" 2>"$work/err"
code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: a good timeline exits $code"
  cat "$work/err"
  fail=1
fi

printf '1 Throttle 1\n# fine so far\n7 key:Nope 1\n9 Throttle 0\n' >"$work/bad.txt"
"$bin" --headless --frames 10 --input "$work/bad.txt" --data-dir "$work/d2" >"$work/out" 2>"$work/err"
code=$?
lines=$(wc -l <"$work/err")
if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q 'line 3: unknown key "Nope"' "$work/err"; then
  echo "FAIL: a malformed line -> exit $code, $lines stderr lines:"
  cat "$work/err"
  fail=1
fi

exit $fail
