#!/usr/bin/env bash
# The music from boot: the sound object starts the playlist ("Init MusicAudioManager", once, with
# every track found), and the rendered mix (--audio) carries the first track, streamed, at the
# music volume: not silent, never clipped, with its beat of 120 a minute in the low band.
source "$(dirname "$0")/../support/cli.sh"

expect 0 0 -- --headless --seconds 30 --log "$work/log" --data-dir "$work/d1"
n=$(grep -c "Init MusicAudioManager" "$work/log")
[ "$n" -eq 1 ] || { echo "FAIL: 'Init MusicAudioManager' logged $n times, want once"; fail=1; }
grep -E "no audioClips defined|is not defined|no clip|not a readable" "$work/log" &&
  { echo "FAIL: a track is missing"; fail=1; }
before "$work/log" "AudioSingleton Initializing - Success" "Init MusicAudioManager"

expect 0 0 -- --headless --seconds 12 --audio "$work/mix.wav" --data-dir "$work/d2"
voices="$work/mix.wav.voices"
check "$voices" '^t=1[01]\.[0-9]+ clip=Countersteer!Title gain=0\.700 pitch=1\.000 loop=0 oneshot=0$'
# The mix from 3 s on, where the kick has come in.
stats=$(sox "$work/mix.wav" -n trim 3 stats 2>&1)
peak=$(awk '/^Pk lev dB/ { print $4 }' <<<"$stats")
rms=$(awk '/^RMS lev dB/ { print $4 }' <<<"$stats")
awk -v p="$peak" -v r="$rms" 'BEGIN { exit !(p < -0.5 && r > -30) }' ||
  { echo "FAIL: music peak $peak dB (want under -0.5), RMS $rms dB (want above -30)"; echo "$stats"; fail=1; }
read -r period strength < <(sox "$work/mix.wav" -t raw -e signed -b 16 -c 1 -r 4000 - trim 3 lowpass 150 |
  python3 "$(dirname "$0")/../support/beat.py" 4000)
awk -v p="$period" -v s="$strength" 'BEGIN { exit !(p >= 0.48 && p <= 0.52 && s > 0.5) }' ||
  { echo "FAIL: the low band repeats every $period s (strength $strength), want the 0.5 s beat"; fail=1; }
exit $fail
