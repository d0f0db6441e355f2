#!/usr/bin/env bash
# Installs the Debian packages that this machine lacks: what the two programs need to build
# and run; with --package also what the releases need (Debian's packaging tools, emscripten and
# rsvg-convert for the web page); with --tests those and what the tests, the benchmarks and the
# fuzz target need.
#
#   scripts/setup.sh            compiler, CMake, SDL2, libpng, giflib (./run.sh)
#   scripts/setup.sh --package  and debhelper, lintian, emscripten, librsvg2-bin (scripts/package.sh)
#   scripts/setup.sh --tests    and those, GoogleTest, Google Benchmark, Xvfb, ... (./test.sh)
set -euo pipefail
root=$(cd "${0%/*}/.." && pwd)

packages=(g++ cmake make libsdl2-dev libpng-dev libgif-dev)
releases=(build-essential debhelper lintian emscripten librsvg2-bin)
tests=false
case ${1:-} in
  "") ;;
  --package) packages+=("${releases[@]}") ;;
  --tests)
    tests=true
    packages+=("${releases[@]}" clang-format libgtest-dev libgmock-dev libbenchmark-dev
      libsimde-dev libx11-dev xvfb xdotool xclip desktop-file-utils shared-mime-info golly clang
      libclang-rt-14-dev appstream chromium)
    # The web test's driver comes through npm; a Node.js from elsewhere may bring its own npm.
    command -v npm >/dev/null || packages+=(npm) ;;
  *)
    echo "usage: $0 [--package | --tests]" >&2
    exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo -v asks for a password where one is needed, and refuses a user who is not in sudoers.
    if ! command -v sudo >/dev/null || ! { sudo -n true 2>/dev/null || sudo -v; }; then
      echo "$0: these Debian packages are missing: ${missing[*]}" >&2
      echo "$0: install them as root, for example:" \
        "su -c 'apt-get update && apt-get install ${missing[*]}'" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Playwright's library alone, as the lockfile pins it: it drives the Chromium installed above
# and downloads no browser of its own.
web_test=$root/tests/web
if $tests && { [ ! -f "$web_test/node_modules/.package-lock.json" ] ||
  [ "$web_test/package-lock.json" -nt "$web_test/node_modules/.package-lock.json" ]; }; then
  echo "Installing the web test's npm packages"
  (cd "$web_test" && npm ci --no-audit --no-fund) || {
    echo "$0: npm could not install the web test's packages from the npm registry." >&2
    echo "$0: only the web_page test needs them (and the network, once); the other tests" \
      "can run without: ctest --test-dir build -E web_page" >&2
  }
fi
