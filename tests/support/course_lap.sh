# The scripted lap of the course-test scene (sourced by its command-line check and its window
# smoke test, after cli.sh): Play, full throttle up the middle through the block, the speed trap
# and the bonus block, full lock with a clutch kick into a slide past the clipping point and over
# the drift line, then spinning on in the spin zone until its circle is done.
cat >"$work/lap.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
4.5s Throttle 1
7.0s Horizontal 1
7.0s Clutch 1
7.3s Clutch 0
SCRIPT
# Seconds of the two screenshots: before the slide, and while the clipping point cools down.
LAP_BEFORE=6
LAP_AFTER=14
# Where things are in the 1280 x 720 picture of the overhead camera (shares of width and height).
CLIP_TARGET="0.5189 0.1917"
DOT_A="0.5353 0.2313"
DOT_B="0.5090 0.2788"
# Seconds the headless lap runs: past the 120 s of the run, so it ends at the time limit.
LAP_SECONDS=128
