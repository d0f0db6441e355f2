#!/usr/bin/env bash
# Builds VIVARIX (optimised) and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: run build/vivarix-headless --keys '...' instead (see README)." >&2
  exit 1
fi
exec build/vivarix "$@"
