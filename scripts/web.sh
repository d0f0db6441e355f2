#!/usr/bin/env bash
# Builds VIVARIX as a static web page with Debian's emscripten package.
#
#   scripts/web.sh            builds into build-web/; the page is build-web/web/
#   scripts/web.sh DIR        builds into DIR instead
#
# Serve the page's folder with any static file server, for example
#   python3 -m http.server -d build-web/web 8000
# and open http://localhost:8000/ in a browser.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}

if ! command -v emcmake >/dev/null; then
  echo "$0: emcmake not found; scripts/setup.sh --tests installs Debian's emscripten package" >&2
  exit 1
fi
# Emscripten's tools look for their JavaScript modules beside Debian's own Node.js.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target vivarix-web-page
echo "The page: $build/web"
