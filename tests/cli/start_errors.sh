#!/usr/bin/env bash
# Every way the program can fail to start prints one line on stderr, with control characters
# escaped, and exits with code 2; a screenshot that cannot be saved at the end does the same.
source "$(dirname "$0")/../support/cli.sh"

# refused PATTERN ARGS...: exit 2 and one stderr line, which matches the extended regex PATTERN.
refused() {
  local pattern="$1"
  shift
  expect 2 1 -- "$@"
  check "$work/err" "^countersteer: $pattern"
}

touch "$work/afile"
mkdir "$work/folder"
d="$work/data"

refused 'unknown flag "--no-such-flag"$' --no-such-flag
refused '--frames needs a value$' --headless --frames
refused '--seconds takes a number of seconds, not "abc"$' --headless --seconds abc --data-dir "$d"
refused 'unknown scene "9999"$' --headless --scene 9999 --data-dir "$d"
refused 'unknown scene "Menu\\n"$' --headless --scene $'Menu\n' --data-dir "$d"
refused 'unknown scene "\\x1b\[31mMenu\\t"$' --headless --scene $'\e[31mMenu\t' --data-dir "$d"
refused '--screenshot needs a window' --headless --frames 1 --screenshot "$work/shot.png" --data-dir "$d"
refused 'cannot save the screenshot .*/folder: it is a folder$' --frames 1 --screenshot "$work/folder" --data-dir "$d"
refused 'cannot save the screenshot .*/none/shot.png: there is no folder ' --frames 1 --screenshot "$work/none/shot.png" --data-dir "$d"
refused 'cannot save the sound .*/folder: it is a folder$' --headless --frames 1 --audio "$work/folder" --data-dir "$d"
refused 'cannot save the sound .*/none/mix.wav: there is no folder ' --headless --frames 1 --audio "$work/none/mix.wav" --data-dir "$d"
for flag in --input --log --data-dir --screenshot --audio --scene; do
  refused "$flag needs a value, not an empty one$" --headless --frames 1 "$flag" ""
done
refused 'the input file .*/folder is a folder$' --headless --frames 1 --input "$work/folder" --data-dir "$d"
refused 'cannot read the input file .*/missing.txt: No such file or directory$' --headless --input "$work/missing.txt" --data-dir "$d"
# A log that takes no line is found out at its first line, once the data folder is in use.
refused 'cannot write the log file /dev/full: No space left on device$' --headless --frames 5 --log /dev/full --data-dir "$work/full"
refused 'cannot write the log file .*/folder: Is a directory$' --headless --frames 1 --log "$work/folder" --data-dir "$d"
refused 'cannot write the log file .*/none/log.txt: No such file or directory$' --headless --frames 1 --log "$work/none/log.txt" --data-dir "$d"
refused 'cannot use the data folder .*/afile: ' --headless --frames 1 --data-dir "$work/afile"
refused 'cannot use the data folder .*/afile/data: ' --headless --frames 1 --data-dir "$work/afile/data"
COUNTERSTEER_ASSETS=/nonexistent refused 'no game assets in /nonexistent ' --headless --frames 1 --data-dir "$d"
if [ "$(id -u)" -ne 0 ]; then
  # Root reads every file whatever its mode.
  printf '1 Throttle 1\n' >"$work/secret.txt"
  chmod 000 "$work/secret.txt"
  refused 'cannot read the input file .*/secret.txt: Permission denied$' --headless --input "$work/secret.txt" --data-dir "$d"
fi

# Without XDG_DATA_HOME and HOME there is no data folder: no fallback under the temporary folder.
mkdir "$work/tmp"
old_fallback=/tmp/.local/share/countersteer
[ -e "$old_fallback" ] && had_fallback=1 || had_fallback=0
game_bin="$bin"
bin=env
refused 'no data folder: neither XDG_DATA_HOME nor HOME is set' \
  -u HOME -u XDG_DATA_HOME TMPDIR="$work/tmp" "$game_bin" --headless --frames 5
refused 'no data folder: neither XDG_DATA_HOME nor HOME is set' \
  -u HOME XDG_DATA_HOME=relative TMPDIR="$work/tmp" "$game_bin" --headless --frames 5
bin="$game_bin"
if [ -n "$(ls -A "$work/tmp")" ] || { [ "$had_fallback" -eq 0 ] && [ -e "$old_fallback" ]; }; then
  echo "FAIL: the start without a data folder made a folder under the temporary folder"
  fail=1
fi

# No other failed start above made the data folder: each stopped before writing anything.
[ ! -e "$d" ] || { echo "FAIL: a failed start made the data folder"; fail=1; }

# In a window: a screenshot that cannot be written is reported, after the run (beside the notice
# of a missing sound device, which is not a failure).
if [ -n "${DISPLAY:-}" ]; then
  expect 2 - -- --frames 3 --screenshot /dev/full --data-dir "$d"
  grep -v '^countersteer: no sound device; the game runs silent$' "$work/err" >"$work/failures"
  [ "$(wc -l <"$work/failures")" -eq 1 ] || { echo "FAIL: the screenshot failure is not one line:"; cat "$work/err"; fail=1; }
  check "$work/failures" '^countersteer: no screenshot saved to /dev/full: No space left on device$'
fi

exit $fail
