# The scripted lap of the course-test scene (sourced by its command-line check and its window
# smoke test, after cli.sh): Play, full throttle up the middle through the block, the speed trap
# and the bonus block; a flick with the handbrake and counter-steer into a slide over the drift
# line and past the clipping point; straight on a little at part throttle, then a steady circle
# on full lock round the spin zone and the donut, a little more throttle as it goes, so the
# circle widens and the wheels slip harder.
cat >"$work/lap.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
4.5s Throttle 1
9.1s Horizontal 1
9.1s Handbrake 1
9.4s Handbrake 0
9.5s Horizontal -1
10.0s Horizontal 0
10.3s Horizontal -1
10.5s Throttle 0
10.9s Throttle 0.35
10.9s Horizontal 0
13.4s Horizontal 1
20.0s Throttle 0.42
SCRIPT
# Seconds of the two screenshots: on the straight before the slide, and while the clipping point
# cools down after it.
LAP_BEFORE=8
LAP_AFTER=14
# Where things are in the 1280 x 720 picture of the overhead camera (shares of width and height):
# the clipping point's post, and the drift line's first and last dots.
CLIP_TARGET="0.4691 0.3092"
DOT_A="0.4752 0.3973"
DOT_B="0.5167 0.2348"
# Seconds the headless lap runs: past the 120 s of the run, so it ends at the time limit.
LAP_SECONDS=128
