#!/usr/bin/env bash
# Builds the releases with scripts/package.sh and checks them as a Debian archive would, without
# installing anything: the package's control fields and files, its copyright file, lintian,
# the hardening of its programs, the installed layout's collection, and the web page's tarball.
#   tests/package_test.sh PATH/TO/vivarix-headless OUT WEB_BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
version=$("$1" --version)
number=${version#vivarix }
out=$2
web_build=$3

fail() {
  echo "package test: $*" >&2
  exit 1
}

rm -f "$out"/*.deb "$out"/*.tar.gz
"$root/scripts/package.sh" --web-build "$web_build" "$out" >/dev/null
arch=$(dpkg --print-architecture)
debs=("$out"/vivarix_*.deb)
deb=${debs[0]}
[ ${#debs[@]} -eq 1 ] && [[ $(basename "$deb") =~ ^vivarix_${number//./\\.}-[0-9]+_${arch}\.deb$ ]] ||
  fail "no single vivarix_${number}-REVISION_$arch.deb, but: ${debs[*]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vivarix ] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$number"-* ]] || fail "Version '$(field Version)' is not of $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
for library in libsdl2-2.0-0 libpng16-16 libgif7 libc6; do
  field Depends | grep -Eq "(^|, )$library( |,|$)" || fail "Depends lacks $library: $(field Depends)"
done

# Every file under /usr; the programs in /usr/games, the collection as shipped, the manual pages
# compressed (vivarix-headless's the shared page), the licence in the copyright file alone.
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$out/contents"
outside=$(grep -Ev '^\./(usr/.*)?$' "$out/contents" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
(cd "$root/patterns/collection" && printf './usr/share/vivarix/patterns/%s\n' *.LIF) >"$out/expected"
cat >>"$out/expected" <<'EOF'
./usr/games/vivarix
./usr/games/vivarix-headless
./usr/share/man/man6/vivarix.6.gz
./usr/share/man/man6/vivarix-headless.6.gz
./usr/share/applications/vivarix.desktop
./usr/share/icons/hicolor/scalable/apps/vivarix.svg
./usr/share/metainfo/org.vivarix.Vivarix.metainfo.xml
./usr/share/mime/packages/vivarix.xml
./usr/share/doc/vivarix/copyright
./usr/share/doc/vivarix/changelog.Debian.gz
EOF
missing=$(grep -vxFf "$out/contents" "$out/expected" || true)
[ -z "$missing" ] || fail "the package lacks: $missing"
patterns=$(grep -c '^\./usr/share/vivarix/patterns/.' "$out/contents")
[ "$patterns" -eq "$(grep -c patterns/ "$out/expected")" ] || fail "$patterns files in the collection"
! grep -Eq '/man/.*\.6$|/LICENSE$' "$out/contents" ||
  fail "an uncompressed manual page or a licence beside the copyright file"
dpkg-deb -c "$deb" | grep -q ' \./usr/share/man/man6/vivarix-headless\.6\.gz -> vivarix\.6\.gz$' ||
  fail "vivarix-headless.6.gz is no link to vivarix.6.gz"

tree=$out/tree
rm -rf "$tree"
dpkg-deb -x "$deb" "$tree"
copyright=$tree/usr/share/doc/vivarix/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"
# The licence text in it is LICENSE's own.
diff <(awk '/^License: Expat$/ { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }' \
  "$copyright" | sed 's/^ //; s/^\.$//') \
  <(sed -n '/^Permission/,$p' "$root/LICENSE") >"$out/licence.diff" ||
  fail "the copyright file's licence differs from LICENSE: $(cat "$out/licence.diff")"

lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$out/lintian.log")"
grep '^[EW]:' "$out/lintian.log" || true

"$here/hardening_test.sh" Release "$tree/usr/games/vivarix" "$tree/usr/games/vivarix-headless"

# From /usr/games the collection is ../share/vivarix/patterns: read "glider" from it and quit
# (a name not found is asked for again until the keys run out, status 3).
mkdir -p "$out/cwd"
status=0
(cd "$out/cwd" && "$tree/usr/games/vivarix-headless" --keys 'xecrglider{Enter} {F1}q') || status=$?
[ "$status" -eq 0 ] || fail "the packaged vivarix-headless ended with status $status"

# The page's tarball: the built folder, in one folder named by the version, readable by all and
# executable by none.
tarball=$out/vivarix-web-$number.tar.gz
[ -f "$tarball" ] || fail "no $tarball"
tar -tzvf "$tarball" >"$out/web.list"
(cd "$web_build" && find web -printf '%P\n' | sed "s,^,vivarix-web-$number/,; s,/\$,," | sort) >"$out/web.expected"
awk '{ print $6 }' "$out/web.list" | sed 's,/$,,' | sort | diff - "$out/web.expected" >"$out/web.diff" ||
  fail "the tarball is not the page's folder: $(cat "$out/web.diff")"
# giflib is built into the page's program: its copyright and licences go with it.
for file in index.html vivarix-web.js vivarix-web.wasm vivarix-web.data vivarix-web-scalar.js \
    vivarix-web-scalar.wasm vivarix-web-scalar.data giflib-copyright.txt captures.js share.js; do
  grep -q " vivarix-web-$number/$file\$" "$out/web.list" || fail "the tarball lacks $file"
done
! awk '{ print $1 }' "$out/web.list" | grep -Ev '^(-rw-r--r--|drwxr-xr-x)$' ||
  fail "files in the tarball not readable by all, or writable or executable by others"
echo "package test: $(basename "$deb") and $(basename "$tarball") built and checked"
