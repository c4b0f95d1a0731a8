#!/usr/bin/env bash
# The car's sounds in a window, recorded with --audio (rendered offline, nothing is heard): the
# saved car (car 0, in blue) drives a left-hand arc at full throttle in the drive-test scene into
# the row of blocks. On the way the engine revs (its loops' pitch rises from near idle past 1.2),
# the gearbox whines, the tyres skid as it launches, and the hit crashes. The mix is no silence and
# lasts the run; the picture shows the car near the middle. The run is on the fixed frame, so the
# car is at the same place at the end of every run.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

cat >"$work/arc.txt" <<'SCRIPT'
# Full throttle on a quarter of left lock: the arc meets the blocks about 4 s in.
0.3s Throttle 1
0.3s Horizontal -0.25
SCRIPT

seed_save "$work/data" SELECTED_CAR=0 SELECTED_COLOR=1
scene=drive-test
run --fixed-frame --input "$work/arc.txt" --seconds 6 --audio "$work/mix.wav" --screenshot "$work/shot.png"
# Recording the sound is not a missing sound device.
[ ! -s "$work/err" ] || { echo "FAIL: stderr is not empty:"; cat "$work/err"; fail=1; }

voices="$work/mix.wav.voices"
[ -s "$voices" ] || { echo "FAIL: no voices recorded"; exit 1; }
# loudest CLIP: the highest gain the clip sounded at.
loudest() { awk -v clip="clip=$1" '$2 == clip { split($3, g, "="); if (g[2] > m) m = g[2] } END { print m + 0 }' "$voices"; }
above() { awk -v v="$1" -v lo="$2" 'BEGIN { exit !(v > lo) }'; }

# Revs: the on-throttle loop from near idle to well up its range, and loud.
read -r first top < <(awk '$2 == "clip=mp4_on" { split($4, p, "="); if (!n++) f = p[2]; if (p[2] > m) m = p[2] } END { print f + 0, m + 0 }' "$voices")
awk -v f="$first" -v t="$top" 'BEGIN { exit !(f < 0.8 && t > 1.2) }' ||
  { echo "FAIL: the engine loop's pitch went from $first to $top, want below 0.8 to above 1.2"; fail=1; }
above "$(loudest mp4_on)" 0.2 || { echo "FAIL: the engine at $(loudest mp4_on) at most"; fail=1; }
above "$(loudest whine)" 0.05 || { echo "FAIL: the gearbox whine at $(loudest whine) at most"; fail=1; }
# The tyres: the launch's wheelspin at least (the hit's slide, when the window's frame times let it
# come, is louder; the drift's slide is held to its level by tests/cli/drivetest_audio.sh).
above "$(loudest skid)" 0.02 || { echo "FAIL: the tyres skid at $(loudest skid) at most"; fail=1; }
crash=$(awk '$2 == "clip=crash_high" || $2 == "clip=crash_low"' "$voices" | wc -l)
[ "$crash" -gt 0 ] || { echo "FAIL: no crash sounded"; fail=1; }

# The mix: a 16-bit stereo WAV at 48000 Hz as long as the run, and not silence.
[ "$(head -c 4 "$work/mix.wav")" = RIFF ] || { echo "FAIL: the mix is no WAV file"; fail=1; }
seconds=$(awk -v bytes="$(stat -c %s "$work/mix.wav")" 'BEGIN { printf "%.2f", (bytes - 44) / (48000 * 4) }')
awk -v s="$seconds" 'BEGIN { exit !(s > 5.5 && s < 6.5) }' || { echo "FAIL: $seconds s of sound for a 6 s run"; fail=1; }
rms=$(tail -c +45 "$work/mix.wav" | od -An -v -t d2 -w2 | awk '{ s += $1 * $1; n++ } END { printf "%.0f", sqrt(s / n) }')
above "$rms" 300 || { echo "FAIL: the mix is near silence (RMS $rms of 32767)"; fail=1; }

# The picture: the camera has followed the car to the blocks; its blue shows round the middle.
blue=$("$checker" "$work/shot.png" count 0.35 0.30 0.65 0.80 0,0,121 79,109,255) || { echo "FAIL: cannot read shot.png"; exit 1; }
[ "$blue" -ge 300 ] || { echo "FAIL: the blue car is not near the middle ($blue blue pixels)"; fail=1; }
exit $fail
