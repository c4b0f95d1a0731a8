#!/usr/bin/env bash
# The music from boot: the sound object starts the playlist ("Init MusicAudioManager", once, with
# every track found), and the rendered mix (--audio) carries the first track, streamed, at the
# music volume: not silent, never clipped, with its beat of 120 a minute in the low band.
source "$(dirname "$0")/../support/cli.sh"
source "$(dirname "$0")/../support/music_mix.sh"

expect 0 0 -- --headless --seconds 30 --log "$work/log" --data-dir "$work/d1"
n=$(grep -c "Init MusicAudioManager" "$work/log")
[ "$n" -eq 1 ] || { echo "FAIL: 'Init MusicAudioManager' logged $n times, want once"; fail=1; }
grep -E "no audioClips defined|is not defined|no clip|not a readable" "$work/log" &&
  { echo "FAIL: a track is missing"; fail=1; }
before "$work/log" "AudioSingleton Initializing - Success" "Init MusicAudioManager"

expect 0 0 -- --headless --seconds 12 --audio "$work/mix.wav" --data-dir "$work/d2"
voices="$work/mix.wav.voices"
check "$voices" '^t=1[01]\.[0-9]+ clip=Countersteer!Title gain=0\.700 pitch=1\.000 loop=0 oneshot=0$'
music_mix "$work/mix.wav" 3
exit $fail
