# The scripted lap of the course-test scene (sourced by its command-line check and its window
# smoke test, after cli.sh): Play, full throttle up the middle through the block, the speed trap
# and the bonus block; a flick with the handbrake and counter-steer into a slide over the drift
# line and past the clipping point; straight on a little at part throttle, then a steady circle
# on full lock round the spin zone and the donut, a little more throttle as it goes, so the
# circle widens and the wheels slip harder. The run starts after the 4.7 s countdown.
cat >"$work/lap.txt" <<'SCRIPT'
0.5s key:Return 1
0.6s key:Return 0
5.8s Throttle 1
10.4s Horizontal 1
10.4s Handbrake 1
10.7s Handbrake 0
10.8s Horizontal -1
11.3s Horizontal 0
11.6s Horizontal -1
11.8s Throttle 0
12.2s Throttle 0.35
12.2s Horizontal 0
14.7s Horizontal 1
21.3s Throttle 0.42
SCRIPT
# Seconds of the two screenshots: on the straight before the slide, and while the clipping point
# cools down after it.
LAP_BEFORE=9.3
LAP_AFTER=15.3
# Where things are in the 1280 x 720 picture of the overhead camera (shares of width and height):
# the clipping point's post, and the drift line's first and last dots.
CLIP_TARGET="0.4691 0.3092"
DOT_A="0.4752 0.3973"
DOT_B="0.5167 0.2348"
# Seconds the headless lap runs: past the 120 s of the run, so it ends at the time limit.
LAP_SECONDS=130
