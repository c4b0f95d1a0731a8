#!/usr/bin/env bash
# The window reaches OpenGL through EGL, and through GLX where EGL gives it no context (here, an
# EGL that finds no driver): the game then says so once in the log and draws the same picture.
source "$(dirname "$0")/../support/smoke.sh"
need_checker
scene=render-test

run --fixed-frame --frames 20 --screenshot "$work/egl.png"
if grep -q "trying GLX" "$work/log"; then
  echo "FAIL: the window did not open through EGL"
  cat "$work/log"
  exit 1
fi

# The EGL library of the system's OpenGL dispatch reads its driver list from this variable.
export __EGL_VENDOR_LIBRARY_FILENAMES="$work/no-such-driver.json"
run --fixed-frame --frames 20 --screenshot "$work/glx.png"
unset __EGL_VENDOR_LIBRARY_FILENAMES
if ! grep -q "trying GLX" "$work/log"; then
  echo "SKIP: this system's EGL does not take its driver list from the environment"
  exit 77
fi
grep -q "window: OpenGL" "$work/log" || { echo "FAIL: no OpenGL context through GLX"; cat "$work/log"; fail=1; }

colours=$("$checker" "$work/glx.png" colours)
[ "$colours" -ge 20 ] || { echo "FAIL: only $colours colours in the picture through GLX"; fail=1; }
cmp -s "$work/egl.png" "$work/glx.png" || { echo "FAIL: the pictures through EGL and GLX differ"; fail=1; }
exit $fail
