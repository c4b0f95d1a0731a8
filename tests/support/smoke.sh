# Shared start of the window smoke tests (sourced, with the program's path as $1).
# Sets `bin` (the program), `work` (a temporary folder removed at exit) and `checker` (the pixel
# checker from tools/); skips the test (exit code 77) when there is no display.
set -u
bin="$1"
checker="$(dirname "$bin")/../tools/pixelcheck/pixelcheck"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -z "${DISPLAY:-}" ]; then
  echo "skipped: no display (scripts/test.sh runs this under xvfb-run)"
  exit 77  # ctest reports the test as skipped
fi

# The pixel checker, for the tests that read pixels.
need_checker() {
  if [ ! -x "$checker" ]; then
    echo "FAIL: no pixel checker at $checker (build with COUNTERSTEER_TOOLS=ON)"
    exit 1
  fi
}
