#!/usr/bin/env bash
# Music in a window from boot, recorded with --audio (rendered offline, nothing is heard): the
# first track starts with the sound object, and its song panel slides into the top-right corner
# (the orange icon, the white song text beside it on the dark panel). The mix is music, not
# silence, not clipped, with the track's 0.5 s beat in the low band once the kick is in.
source "$(dirname "$0")/../support/smoke.sh"
source "$(dirname "$0")/../support/music_mix.sh"
need_checker

scene=0
run --seconds 7 --audio "$work/mix.wav" --screenshot "$work/shot.png"
grep -q "Init MusicAudioManager" "$work/log" || { echo "FAIL: the music did not start"; cat "$work/log"; fail=1; }
check "$work/mix.wav.voices" 'clip=Countersteer!Title gain=0\.700 pitch=1\.000 loop=0 oneshot=0$'

# The panel: 276 x 88 of 1920 x 1080 in the top-right corner, its icon at its left end.
icon=$("$checker" "$work/shot.png" count 0.860 0.005 0.900 0.075 200,80,0 255,150,60) || { echo "FAIL: cannot read shot.png"; exit 1; }
[ "$icon" -ge 300 ] || { echo "FAIL: no song panel icon in the top-right corner ($icon orange pixels)"; fail=1; }
text=$("$checker" "$work/shot.png" count 0.905 0.005 0.999 0.075 200,200,200 255,255,255)
[ "$text" -ge 20 ] || { echo "FAIL: no song text on the panel ($text white pixels)"; fail=1; }

music_mix "$work/mix.wav" 2.5
exit $fail
