# Shared start of the window smoke tests (sourced, with the program's path as $1).
# Everything the command-line checks share (tests/support/cli.sh: `bin`, `work`, `fail` and their
# helpers), `checker` (the pixel checker from tools/); skips the test (exit code 77) when there is
# no display.
source "$(dirname "${BASH_SOURCE[0]}")/cli.sh"
checker="$(dirname "$bin")/../tools/pixelcheck/pixelcheck"
need_display

# The pixel checker, for the tests that read pixels.
need_checker() {
  if [ ! -x "$checker" ]; then
    echo "FAIL: no pixel checker at $checker (build with COUNTERSTEER_TOOLS=ON)"
    exit 1
  fi
}
