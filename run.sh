#!/usr/bin/env bash
# Builds VIVARIX (optimised) and starts it in a window. Only what the program needs is
# installed and built; ./test.sh adds the tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# A first configure leaves the tests out; a build folder that ./test.sh set up keeps them.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${testing[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target vivarix vivarix-headless pattern_collection >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run build/vivarix-headless --keys '...' instead (see README)." >&2
  exit 1
fi
exec build/vivarix "$@"
