#!/usr/bin/env bash
# The main menu in a window, driven by keys from boot: the main page; the event page with the
# drift mode's second track (its name on the selected track row, its silhouette black on the
# light card); a glide to the settings page, back, and on to the credits page, which the camera
# frames with its back button selected; and Play, which opens the chosen event.
source "$(dirname "$0")/../support/smoke.sh"
need_checker

# The assets with a silhouette for the chosen track, drawn here when the tracks' own pictures are
# not there: a white ring on a clear ground, as the pictures are.
mkdir -p "$work/assets"
cp -rs "$COUNTERSTEER_ASSETS/." "$work/assets/"
silhouette="$work/assets/Resources/Textures/TrackSilhouettes/DT5.png"
if [ ! -e "$silhouette" ]; then
  mkdir -p "$(dirname "$silhouette")"
  python3 - "$silhouette" <<'PY'
import struct, sys, zlib
n = 128
rows = b""
for y in range(n):
    rows += b"\0"
    for x in range(n):
        d = ((x - n / 2) ** 2 + (y - n / 2) ** 2) ** 0.5 / n
        rows += b"\xff\xff\xff\xff" if 0.25 < d < 0.4 else b"\0\0\0\0"
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
fi
export COUNTERSTEER_ASSETS="$work/assets"

# shot NAME SECONDS KEYS...: a run from boot pressing each "TIME KEY" pair, its last frame kept.
shot() {
  local name="$1" seconds="$2"
  shift 2
  : >"$work/$name.txt"
  while [ $# -gt 0 ]; do
    echo "$1s key:$2 1" >>"$work/$name.txt"
    echo "$(awk "BEGIN{print $1 + 0.1}")s key:$2 0" >>"$work/$name.txt"
    shift 2
  done
  "$bin" --seconds "$seconds" --input "$work/$name.txt" --data-dir "$work/data_$name" --log "$work/log_$name" \
    --screenshot "$work/$name.png" 2>"$work/err"
  local code=$?
  if [ "$code" -ne 0 ] || [ ! -s "$work/$name.png" ]; then
    echo "FAIL: $name: exit $code"
    cat "$work/err" "$work/log_$name"
    exit 1
  fi
}
# The menu is up about 3 s after boot; the keys wait a while longer, so a slow machine keeps up.
shot main 7
shot event 10 7 Return 7.5 Right 8 Down 8.5 Right
shot credits 11 7 Right 7.5 Return 8.2 Escape 8.7 Right 9.2 Down 9.7 Down 10.2 Return
shot play 15 7 Return 7.5 Right 8 Down 8.5 Right 9 Down 9.5 Return

grep -q "^scene active: 25 DriftTrack5$" "$work/log_play" || { echo "FAIL: Play did not open the event"; fail=1; }
grep -q "^scene active: 25 " "$work/log_event" && { echo "FAIL: the event opened without Play"; fail=1; }

python3 - "$work" "$(dirname "$0")/../support" <<'PY' || fail=1
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png

work = sys.argv[1]
shots = {name: read_png(f"{work}/{name}.png") for name in ("main", "event", "credits", "play")}
failures = []

# A page fills the screen: canvas units 1920 x 1080, centre in the middle, y up.
def at(shot, ux, uy):
    w, h, rows = shots[shot]
    x, y = int(w / 2 + ux * w / 1920), int(h / 2 - uy * h / 1080)
    return tuple(rows[y][x * 3:x * 3 + 3])

def count(shot, box, pred):
    (x0, y0), (x1, y1) = box
    return sum(pred(at(shot, ux, uy)) for uy in range(y0, y1, 4) for ux in range(x0, x1, 4))

near = lambda got, want, tol=30: all(abs(g - c) <= tol for g, c in zip(got, want))
orange, page, panel, card = (255, 153, 0), (26, 33, 51), (41, 51, 74), (219, 224, 235)
dark = lambda p: max(p) < 90
light = lambda p: min(p) > 200

# The main page: its title and the first button selected.
if count("main", ((-400, 390), (400, 470)), lambda p: p[0] > 200 and p[2] < 80) < 20: failures.append("main title")
if not near(at("main", -340, 250), orange): failures.append(f"main: Events not selected {at('main', -340, 250)}")
if not near(at("main", 0, -410), page): failures.append(f"main: something at the foot {at('main', 0, -410)}")

# The event page: the track row selected with the track's name on it, the silhouette black on
# its card.
if not near(at("event", -700, 60), orange): failures.append(f"event: track row not selected {at('event', -700, 60)}")
name = count("event", ((-600, 40), (-240, 80)), dark)
if name < 10: failures.append(f"event: track name glyphs {name}")
if not near(at("event", 480, 300), card): failures.append(f"event: card {at('event', 480, 300)}")
black = count("event", ((240, -200), (720, 280)), dark)
if black < 100: failures.append(f"event: silhouette pixels {black}")
if not near(at("event", 480, 40), card): failures.append(f"event: the ring's middle is not clear {at('event', 480, 40)}")

# Settings, back to the main page, down to Controls and Credits: the credits page, framed, its
# content area in place and its back button selected.
if not near(at("credits", 0, -410), orange): failures.append(f"credits: back not selected {at('credits', 0, -410)}")
if not near(at("credits", 0, 60), panel): failures.append(f"credits: content area {at('credits', 0, 60)}")
if count("credits", ((-400, 390), (400, 470)), lambda p: p[0] > 200 and p[2] < 80) < 20:
    failures.append("credits title")

# Play: the event's own screen, not a menu page.
if near(at("play", 900, 0), page, 8) and near(at("play", -900, 500), page, 8): failures.append("play: still the menu")

if failures:
    print("menu_pages: " + "; ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"menu_pages: ok (track name {name}, silhouette {black})")
PY

exit $fail
