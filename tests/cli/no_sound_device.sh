#!/usr/bin/env bash
# In a window with no sound device the game says so in one line on stderr, of its own, and runs
# silent to a clean stop. OpenAL Soft is made to play through ALSA on a device that does not exist,
# so the check holds on machines with sound too.
source "$(dirname "$0")/../support/cli.sh"
need_display

printf '[alsa]\ndevice = countersteer-no-such-device\n' >"$work/alsoft.conf"
export ALSOFT_DRIVERS=alsa ALSOFT_CONF="$work/alsoft.conf"
unset ALSOFT_LOGLEVEL
expect 0 1 -- --frames 10 --data-dir "$work/d" --log "$work/log"
check "$work/err" "^countersteer: no sound device; the game runs silent$"
check "$work/log" "^audio: no sound device"
check "$work/log" "^scene active: 0 Boot$"

exit $fail
