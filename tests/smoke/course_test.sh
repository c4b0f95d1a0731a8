#!/usr/bin/env bash
# The course-test scene in a window, driven through its scripted lap (the one the command-line
# check drives): before the slide the clipping point's target and the drift line's dots are red;
# after the slide past them the used target is white (cooling down) and the taken dots are grey.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
source "$(dirname "$0")/../support/course_lap.sh"

shoot() {
  # The low graphics quality (no multisampling): the posts and dots are read without blended
  # edges, and the software-drawn window keeps its pace.
  seed_save "$work/data$1" GAME_SETTINGS_QUALITY_LEVEL=0
  "$bin" --scene course-test --input "$work/lap.txt" --seconds "$1" --data-dir "$work/data$1" --log "$work/log$1" \
    --screenshot "$work/at$1.png" 2>"$work/err" || { echo "FAIL: exit $? at $1 s"; cat "$work/err"; exit 1; }
}

# What a small patch around a spot of the picture shows: red, white, grey or other.
look() {
  local shot="$1" x0="$2" y0="$3" red=0 white=0 grey=0 dx dy r g b
  # The post is 5 pixels across, a dot 10.
  for dx in -0.001 0 0.001; do
    for dy in -0.002 0 0.002; do
      read -r r g b _ < <("$checker" "$shot" pixel "$(awk "BEGIN{print $x0 + $dx}")" "$(awk "BEGIN{print $y0 + $dy}")") ||
        { echo "FAIL: cannot read $shot"; exit 1; }
      if [ "$r" -gt 150 ] && [ $((r - g)) -gt 80 ]; then red=$((red + 1)); fi
      if [ "$r" -gt 200 ] && [ "$g" -gt 200 ] && [ "$b" -gt 200 ]; then white=$((white + 1)); fi
      local dg=$((r - g)) db=$((r - b))
      if [ "${dg#-}" -lt 25 ] && [ "${db#-}" -lt 25 ]; then grey=$((grey + 1)); fi
    done
  done
  if [ "$red" -ge 3 ]; then echo red; elif [ "$white" -ge 3 ]; then echo white; elif [ "$grey" -ge 7 ]; then echo grey; else echo other; fi
}

expect_look() {
  local got
  got=$(look "$1" "$3" "$4")
  [ "$got" = "$2" ] || { echo "FAIL: $5 in $1 is $got, not $2"; fail=1; }
}

shoot "$LAP_BEFORE"
shoot "$LAP_AFTER"
expect_look "$work/at$LAP_BEFORE.png" red $CLIP_TARGET "the clipping point's target before the slide"
expect_look "$work/at$LAP_AFTER.png" white $CLIP_TARGET "the used clipping point's target"
for dot in "$DOT_A" "$DOT_B"; do
  expect_look "$work/at$LAP_BEFORE.png" red $dot "a dot before the slide"
  expect_look "$work/at$LAP_AFTER.png" grey $dot "a taken dot"
done
exit $fail
