#!/usr/bin/env bash
# Builds the web page and runs every tests/web/*_test.mjs on it in headless Chromium against the
# headless runner.
#
#   tests/web/web_test.sh PATH/TO/vivarix-headless WEB_BUILD_FOLDER
#
# Exits 77 (skipped) when the page cannot be built here: no emscripten.
set -euo pipefail
if ! command -v emcmake >/dev/null; then
  echo "SKIPPED: emscripten is not installed, so the web page cannot be built (scripts/setup.sh --tests installs it)"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
headless=$(realpath "$1")
build=$2
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "tests/web/node_modules lacks playwright-core: scripts/setup.sh --tests installs it" \
    "from the npm registry; the other tests run without it: ctest -E web_page" >&2
  exit 1
fi

"$root/scripts/web.sh" "$build" >"$build.log" 2>&1 || {
  cat "$build.log" >&2
  exit 1
}
cd "$here"
# Each test file in a process of its own, one after another: they share the machine's Chromium.
status=0
for file in *_test.mjs; do
  node "$file" "$build/web" "$headless" || status=1
done
exit $status
