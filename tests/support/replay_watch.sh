# A run of the first drift circuit (scene 21) watched again in a window, driven from the keyboard
# as a player would (sourced after smoke.sh, which sets `bin` and `work`).

# watch_script FILE KEY: writes to FILE the input of a run watched again: Play (the run starts
# after the countdown), drive off, end the run with the debug build's finish key, down from Retry
# to Replay on the post-game screen and Return; 16 s in, with the replay playing, KEY is pressed.
watch_script() {
  cat >"$1" <<SCRIPT
# Play; the run starts after the countdown. Down from Retry to Replay on the post-game screen.
0.5s key:Return 1
0.6s key:Return 0
5.75s Throttle 0.6
9.75s key:F10 1
9.85s key:F10 0
9.85s Throttle 0
13.5s key:Down 1
13.6s key:Down 0
14.0s key:Return 1
14.1s key:Return 0
16.0s key:$2 1
16.1s key:$2 0
SCRIPT
}

# watch_run ARGS...: one windowed run of scene 21 in the debug build with ARGS, in a data folder
# of its own, the log $work/log and stderr in $work/err. A run that fails ends the test with both
# shown.
watch_run() {
  "$bin" --scene 21 --debug "$@" --data-dir "$(mktemp -d "$work/data.XXXXXX")" --log "$work/log" 2>"$work/err"
  local code=$?
  if [ "$code" -ne 0 ]; then
    echo "FAIL: exit $code for $*"
    cat "$work/err" "$work/log"
    exit 1
  fi
}
