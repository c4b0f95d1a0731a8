# The music checks of a rendered mix (sourced after cli.sh or smoke.sh, which set `fail`).

# music_mix WAV FROM: the mix from FROM seconds on, where the first track's kick has come in, is
# music: not silent (RMS above -30 dB), never clipped (peak under -0.5 dB), and its low band
# (below 150 Hz) repeats with the track's 0.5 s beat.
music_mix() {
  local wav="$1" from="$2" stats peak rms period strength
  stats=$(sox "$wav" -n trim "$from" stats 2>&1)
  peak=$(awk '/^Pk lev dB/ { print $4 }' <<<"$stats")
  rms=$(awk '/^RMS lev dB/ { print $4 }' <<<"$stats")
  awk -v p="$peak" -v r="$rms" 'BEGIN { exit !(p < -0.5 && r > -30) }' ||
    { echo "FAIL: music peak $peak dB (want under -0.5), RMS $rms dB (want above -30)"; echo "$stats"; fail=1; }
  read -r period strength < <(sox "$wav" -t raw -e signed -b 16 -c 1 -r 4000 - trim "$from" lowpass 150 |
    python3 "$(dirname "${BASH_SOURCE[0]}")/beat.py" 4000)
  awk -v p="$period" -v s="$strength" 'BEGIN { exit !(p >= 0.48 && p <= 0.52 && s > 0.5) }' ||
    { echo "FAIL: the low band repeats every $period s (strength $strength), want the 0.5 s beat"; fail=1; }
}
