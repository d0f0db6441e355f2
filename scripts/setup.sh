#!/usr/bin/env bash
# Installs the Debian packages that this machine lacks: what the two programs need to build
# and run, or with --tests also what the tests, the benchmarks and the fuzz target need.
#
#   scripts/setup.sh            compiler, CMake, SDL2, libpng (./run.sh)
#   scripts/setup.sh --tests    and GoogleTest, Google Benchmark, Xvfb, ... (./test.sh)
set -euo pipefail

packages=(g++ cmake make libsdl2-dev libpng-dev)
case ${1:-} in
  "") ;;
  --tests)
    packages+=(clang-format libgtest-dev libgmock-dev libbenchmark-dev libx11-dev xvfb xdotool
      clang libclang-rt-14-dev appstream) ;;
  *)
    echo "usage: $0 [--tests]" >&2
    exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$0: these Debian packages are missing: ${missing[*]}" >&2
    echo "$0: install them as root, for example: su -c 'apt-get install ${missing[*]}'" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
