#!/usr/bin/env bash
# --audio headless: the drive-test car at full throttle for 3 s of the fixed frame. The mix is
# exactly 3 s of 16-bit stereo at 48000 Hz, the same bytes on a repeat run, and the voice record
# names the car's engine loops, pitched up from idle.
source "$(dirname "$0")/../support/cli.sh"

printf '0.2s Throttle 1\n' >"$work/throttle.txt"
for run in 1 2; do
  expect 0 0 -- --headless --scene drive-test --seconds 3 --input "$work/throttle.txt" --audio "$work/mix$run.wav" \
    --data-dir "$work/d$run"
done
bytes=$(stat -c %s "$work/mix1.wav")
[ "$bytes" -eq $((44 + 3 * 48000 * 4)) ] || { echo "FAIL: $bytes bytes of sound for 3 s"; fail=1; }
cmp -s "$work/mix1.wav" "$work/mix2.wav" || { echo "FAIL: a repeat run rendered other sound"; fail=1; }
cmp -s "$work/mix1.wav.voices" "$work/mix2.wav.voices" || { echo "FAIL: a repeat run recorded other voices"; fail=1; }
check "$work/mix1.wav.voices" '^t=0\.25 clip=mp4_on gain=[0-9.]+ pitch=0\.[0-9]+ loop=1 oneshot=0$'
check "$work/mix1.wav.voices" '^t=2\.75 clip=mp4_on gain=0\.[1-9][0-9]* pitch=1\.[0-9]+ loop=1 oneshot=0$'
exit $fail
