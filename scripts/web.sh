#!/usr/bin/env bash
# Builds VIVARIX as a static web page with Debian's emscripten package.
#
#   scripts/web.sh            builds into build-web/ (the program without WebAssembly SIMD
#                             into build-web/scalar/); the page is build-web/web/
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

# giflib for the page's recordings, built by emscripten with the program from Debian's source
# package, fetched once into a cache outside the tree. apt checks the files against the archive's
# signed index, and dpkg-source against the .dsc's checksums as it unpacks them; the system's
# own apt configuration is left alone.
GiflibVersion=5.2.1
cache=${VIVARIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vivarix}
giflib=$cache/giflib-$GiflibVersion
if [ ! -f "$giflib/gif_lib.h" ]; then
  apt_dir=$cache/apt
  rm -rf "$apt_dir" "$giflib"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  echo 'deb-src http://deb.debian.org/debian bookworm main' >"$apt_dir/sources.list"
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  apt-get "${apt_options[@]}" update >/dev/null
  (cd "$apt_dir" && apt-get "${apt_options[@]}" source --download-only giflib >/dev/null)
  dpkg-source -x "$apt_dir"/giflib_"$GiflibVersion"-*.dsc "$giflib" >/dev/null
  rm -rf "$apt_dir" "$cache"/giflib_*
fi

# First the program without WebAssembly SIMD, for browsers that lack it, into the page folder of
# the build with it, which then has every file of the page.
emcmake cmake -S "$root" -B "$build/scalar" -DCMAKE_BUILD_TYPE=Release -DVIVARIX_WEB_SIMD=OFF \
  -DVIVARIX_WEB_DIR="$build/web" -DVIVARIX_GIFLIB_SOURCE="$giflib" >/dev/null
cmake --build "$build/scalar" -j8 --target vivarix-web
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DVIVARIX_GIFLIB_SOURCE="$giflib" >/dev/null
cmake --build "$build" -j8 --target vivarix-web-page
echo "The page: $build/web"
