#!/usr/bin/env bash
# Builds the releases: the Debian package (vivarix_VERSION-REVISION_ARCH.deb, with
# dpkg-buildpackage from debian/) and the web page's static folder as
# vivarix-web-VERSION.tar.gz.
#
#   scripts/package.sh [--deb | --web] [--web-build DIR] [OUT]
#
# Both land in OUT (build-package/ by default); --deb or --web builds that one alone.
# --web-build DIR builds the page in DIR (scripts/web.sh DIR) instead of build-web/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

deb=false
web=false
web_build=$root/build-web
out=$root/build-package
while [ $# -gt 0 ]; do
  case $1 in
    --deb) deb=true ;;
    --web) web=true ;;
    --web-build)
      [ $# -ge 2 ] || { echo "$0: --web-build needs a folder" >&2; exit 2; }
      web_build=$2
      shift ;;
    -*)
      echo "usage: $0 [--deb | --web] [--web-build DIR] [OUT]" >&2
      exit 2 ;;
    *) out=$1 ;;
  esac
  shift
done
$deb || $web || { deb=true; web=true; }

"$root/scripts/setup.sh" --package
mkdir -p "$out"
out=$(cd "$out" && pwd)

if $deb; then
  # dpkg-buildpackage writes beside the source folder, so it builds a copy inside OUT; the
  # build folders, the web test's npm packages and OUT itself stay behind.
  source=$out/vivarix
  rm -rf "$source"
  mkdir "$source"
  inside=()
  [[ $out != "$root"/* ]] || inside=(--exclude="./${out#"$root"/}")
  tar -C "$root" --exclude-vcs --exclude='./build*' --exclude=node_modules "${inside[@]}" -cf - . |
    tar -C "$source" -xf -
  (cd "$source" &&
    DEB_BUILD_OPTIONS="noddebs parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
      dpkg-buildpackage -b -us -uc >"$out/dpkg-buildpackage.log" 2>&1) || {
    cat "$out/dpkg-buildpackage.log" >&2
    echo "$0: dpkg-buildpackage failed (the log: $out/dpkg-buildpackage.log)" >&2
    exit 1
  }
  rm -rf "$source"
  deb_version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
  echo "The package: $out/vivarix_${deb_version}_$(dpkg --print-architecture).deb"
fi

if $web; then
  "$root/scripts/web.sh" "$web_build" >"$out/web.log" 2>&1 || {
    cat "$out/web.log" >&2
    exit 1
  }
  version=$(sed -n 's/^project(vivarix VERSION \([^ ]*\) .*/\1/p' "$root/CMakeLists.txt")
  tarball=$out/vivarix-web-$version.tar.gz
  # One folder named by the version, its files readable by a web server and none executable.
  tar -C "$web_build/web" --transform="s,^\.,vivarix-web-$version," --owner=0 --group=0 \
    --mode=a-x,a+rX,go-w --sort=name -czf "$tarball" .
  echo "The web page: $tarball"
fi
