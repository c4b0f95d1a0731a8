#!/usr/bin/env bash
# tools/drivetest --audio: the car's sounds rendered offline while it drives. In the launch of every
# car the mix's fundamental stays within 10 % of the engine's firing frequency times the engine
# loops' pitch and rises with the engine speed, and the mix grows louder once the throttle opens;
# the drift's slide sounds in the skid loops; at effects level 0 the mix is silent. The WAV file
# holds the whole run; the figures are those of a run without sound; bad values exit 2.
source "$(dirname "$0")/../support/cli.sh"
use_tool drivetest

# run NAME ARGS...: drivetest ARGS into $work/NAME, which must end well.
run() {
  local name="$1"
  shift
  if ! "$bin" "$@" >"$work/$name" 2>"$work/err"; then
    echo "FAIL: drivetest $*"
    cat "$work/err"
    exit 1
  fi
}

# column FILE KEY: the KEY=value fields of the audio lines, one a line.
column() { sed -n "s/^audio: .*\b$2=\([-0-9.]*\).*/\1/p" "$1"; }

# A WAV of 16-bit stereo at 48000 Hz, as long as the drive.
wav_seconds() {
  local file="$1"
  [ "$(head -c 4 "$file")" = RIFF ] && [ "$(dd if="$file" bs=1 skip=8 count=4 2>/dev/null)" = WAVE ] || { echo 0; return; }
  awk -v bytes="$(stat -c %s "$file")" 'BEGIN { printf "%.2f", (bytes - 44) / (48000 * 4) }'
}

for car in -1 0 1 2 3 4 5; do
  args=(--scenario accel --audio "$work/car$car.wav")
  [ "$car" -ge 0 ] && args+=(--car "$car")
  run "car$car" "${args[@]}"
  out="$work/car$car"
  n=$(grep -c '^audio: ' "$out")
  [ "$n" -ge 40 ] || { echo "FAIL: car $car: $n audio lines"; fail=1; continue; }
  # Within 10 % in every window clear of a gear change's knock; most windows are.
  awk -v car="$car" '/^audio: / {
      for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
      if (v["shift"] == 1) { ++knocked; next }
      ++n
      if (v["fundamental_hz"] < 0.9 * v["expected_hz"] || v["fundamental_hz"] > 1.1 * v["expected_hz"]) {
        printf "FAIL: car %s at %s s: fundamental %s Hz, want %s Hz +-10 %%\n", car, v["t"], v["fundamental_hz"], v["expected_hz"]
        bad = 1
      }
    }
    END { if (knocked > n / 10) { printf "FAIL: car %s: %d of %d windows knocked\n", car, knocked, n + knocked; bad = 1 }
          exit bad }' "$out" || fail=1
  # Rising with the engine speed: rpm and fundamental go together (correlation over the run) and
  # the fastest windows sound higher than the slowest.
  paste <(column "$out" rpm) <(column "$out" fundamental_hz) | awk -v car="$car" '
    { x[NR] = $1; y[NR] = $2; sx += $1; sy += $2 }
    END {
      mx = sx / NR; my = sy / NR
      for (i = 1; i <= NR; ++i) { cxy += (x[i] - mx) * (y[i] - my); cxx += (x[i] - mx) ^ 2; cyy += (y[i] - my) ^ 2 }
      r = cxy / sqrt(cxx * cyy)
      lo = 1; hi = 1
      for (i = 1; i <= NR; ++i) { if (x[i] < x[lo]) lo = i; if (x[i] > x[hi]) hi = i }
      if (r < 0.95 || y[hi] <= 1.5 * y[lo]) {
        printf "FAIL: car %s: fundamental against rpm: correlation %.3f, %s Hz at %s rpm, %s Hz at %s rpm\n", car, r, y[lo], x[lo], y[hi], x[hi]
        exit 1
      }
    }' || fail=1
  # Louder with the throttle open: the idle second before the launch against the full-throttle run.
  paste <(column "$out" throttle) <(column "$out" level_db) | awk -v car="$car" '
    $1 < 0.2 { idle += $2; ++ni } $1 > 0.9 { open += $2; ++no }
    END {
      if (ni == 0 || no == 0 || open / no < idle / ni + 6) {
        printf "FAIL: car %s: %d idle windows at %.1f dB, %d open at %.1f dB\n", car, ni, idle / (ni ? ni : 1), no, open / (no ? no : 1)
        exit 1
      }
    }' || fail=1
  # The file holds the whole drive.
  seconds=$(wav_seconds "$work/car$car.wav")
  last=$(column "$out" t | tail -1)
  awk -v s="$seconds" -v t="$last" 'BEGIN { exit !(s >= t && s < t + 1.0) }' ||
    { echo "FAIL: car $car: $seconds s of sound for a drive of $last s"; fail=1; }
done

# The sound changes nothing of the drive.
run quiet --scenario accel
diff <(grep -v '^sim_realtime_factor' "$work/quiet") <(grep -v -e '^sim_realtime_factor' -e '^audio' "$work/car-1") ||
  { echo "FAIL: the figures differ with --audio"; fail=1; }

# The drift's slide sings in the skid loops; the straight launch barely.
run drift --scenario drift --audio "$work/drift.wav"
drift_skid=$(column "$work/drift" skid | sort -g | tail -1)
launch_skid=$(column "$work/car-1" skid | sort -g | tail -1)
awk -v d="$drift_skid" -v l="$launch_skid" 'BEGIN { exit !(d >= 0.1 && d > 3 * l) }' ||
  { echo "FAIL: skid level $drift_skid in the drift, $launch_skid in the launch"; fail=1; }

# Effects level 0: silence all through.
run silent --scenario accel --effects 0 --audio "$work/silent.wav"
if column "$work/silent" level_db | grep -qv '^-120.0$'; then
  echo "FAIL: sound at effects level 0"
  fail=1
fi

expect 2 1 -- --scenario accel --audio "$work/no/such/folder.wav"
check "$work/err" '^drivetest: cannot write the sound .*/no/such/folder.wav'
for bad in "--scenario accel --effects 11" "--scenario accel --effects x" "--scenario accel --audio"; do
  # shellcheck disable=SC2086
  expect 2 - -- $bad
done
exit $fail
