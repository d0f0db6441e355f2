#!/usr/bin/env bash
# The speed test in the web page against the same test in the native program, on this machine in
# the same run: builds the headless runner and vivarix_screen_text in the build folder and the
# page with scripts/web.sh, then runs web_speed.mjs, which prints each round's "Cells per second"
# (the runner; the page with WebAssembly SIMD; the page in a browser without it, on the build
# without) and the medians with their ratios to the runner's.
#
#   bench/web_speed.sh [build folder] [web build folder] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
web=${2:-build-web}
rounds=${3:-9}

if [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "$0: tests/web/node_modules lacks playwright-core: run scripts/setup.sh --tests" >&2
  exit 1
fi
chromium=$(command -v chromium || command -v chromium-browser) || {
  echo "$0: no chromium on the path" >&2
  exit 1
}
cmake --build "$build" --target vivarix-headless vivarix_screen_text >/dev/null
scripts/web.sh "$web" >"$web.log" 2>&1 || {
  cat "$web.log" >&2
  exit 1
}
exec node bench/web_speed.mjs "$web/web" "$build/vivarix-headless" \
  "$build/bench/vivarix_screen_text" "$chromium" "$rounds"
