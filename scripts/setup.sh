#!/usr/bin/env bash
# Installs whatever the build and the tests need that this Debian machine lacks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(g++ cmake make pkg-config clang-format libgtest-dev libgmock-dev libbenchmark-dev
  libsimde-dev libsdl2-dev libx11-dev libpng-dev libgif-dev xvfb xdotool xclip desktop-file-utils
  shared-mime-info clang libclang-rt-14-dev emscripten chromium golly)
# The web test's driver comes through npm; a Node.js from elsewhere may bring its own npm.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null
  "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Playwright's library alone, as the lockfile pins it: it drives the Chromium installed above
# and downloads no browser of its own.
web_test=$root/tests/web
if [ ! -f "$web_test/node_modules/.package-lock.json" ] ||
  [ "$web_test/package-lock.json" -nt "$web_test/node_modules/.package-lock.json" ]; then
  echo "Installing the web test's npm packages"
  (cd "$web_test" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
