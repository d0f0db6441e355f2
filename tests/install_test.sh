#!/usr/bin/env bash
# Installs a build into a scratch prefix and runs the installed vivarix-headless from an empty
# folder: it must find the installed collection, place GLIDER.LIF and quit with status 0. The
# documents, the desktop files and the metainfo are checked as a package would be.
#   tests/install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
mkdir "$scratch/cwd"

fail() {
  echo "install test: $*" >&2
  exit 1
}

# The component's own record (install_manifest_vivarix.txt), so that an install as root from
# the same build folder, which leaves a root-owned install_manifest.txt, does not stop this one.
"$cmake" --install "$build" --prefix "$prefix" --component vivarix >/dev/null

metainfo=share/metainfo/org.vivarix.Vivarix.metainfo.xml
for file in bin/vivarix bin/vivarix-headless share/vivarix/patterns/GLIDER.LIF \
  share/man/man6/vivarix.6 share/man/man6/vivarix-headless.6 share/applications/vivarix.desktop \
  share/mime/packages/vivarix.xml \
  share/icons/hicolor/scalable/apps/vivarix.svg "$metainfo" share/doc/vivarix/LICENSE \
  share/doc/vivarix/README.md; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
grep -q '^Copyright (c) .* The VIVARIX developers$' "$prefix/share/doc/vivarix/LICENSE" ||
  fail "the licence names no copyright holder"

command -v appstreamcli >/dev/null || fail "appstreamcli is missing (scripts/setup.sh --tests installs it)"
appstreamcli validate --no-net "$prefix/$metainfo" >"$scratch/validate.log" 2>&1 ||
  fail "the metainfo does not validate: $(cat "$scratch/validate.log")"
grep -q '<launchable type="desktop-id">vivarix.desktop</launchable>' "$prefix/$metainfo" ||
  fail "the metainfo does not launch the installed desktop entry"

# The manual page of vivarix-headless is the shared one.
man_link=$(cat "$prefix/share/man/man6/vivarix-headless.6")
[ "$man_link" = ".so man6/vivarix.6" ] || fail "vivarix-headless.6 is '$man_link'"
if command -v man >/dev/null; then
  (cd "$prefix/share/man" && man -l man6/vivarix-headless.6 2>&1) | grep -q 'REPORTING BUGS' ||
    fail "man vivarix-headless does not show the shared page"
fi

# One version everywhere: the programs', the manual page's and the metainfo's newest release.
version=$("$prefix/bin/vivarix-headless" --version) || fail "vivarix-headless --version failed"
number=${version#vivarix }
grep -q "^\.TH VIVARIX 6 .* \"VIVARIX $number\"" "$prefix/share/man/man6/vivarix.6" ||
  fail "the manual page is not of version $number"
grep -q "<release version=\"$number\"" "$prefix/$metainfo" || fail "the metainfo has no release $number"
(cd "$(dirname "$0")/../patterns/collection" && printf '%s\n' *.LIF) >"$scratch/shipped"
(cd "$prefix/share/vivarix/patterns" && printf '%s\n' *) >"$scratch/installed"
cmp -s "$scratch/shipped" "$scratch/installed" ||
  fail "the installed patterns are not those of patterns/collection"

# The desktop entry opens a file and names the pattern types that the installed package file
# defines; the file manager learns each extension's type from that package file.
desktop-file-validate "$prefix/share/applications/vivarix.desktop" ||
  fail "vivarix.desktop does not validate"
grep -qx 'Exec=vivarix %f' "$prefix/share/applications/vivarix.desktop" ||
  fail "the desktop entry does not hand the program its file"
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" 2>"$scratch/mime.log" ||
  fail "update-mime-database fails: $(cat "$scratch/mime.log")"
[ ! -s "$scratch/mime.log" ] || fail "update-mime-database warns: $(cat "$scratch/mime.log")"
declared=$(sed -n 's/^MimeType=//p' "$prefix/share/applications/vivarix.desktop" | tr ';' '\n' | sed '/^$/d' | sort)
defined=$(sort "$prefix/share/mime/types")
[ -n "$declared" ] && [ "$declared" = "$defined" ] ||
  fail "the desktop entry declares '$declared', the package file defines '$defined'"
for extension in lif life rle cells; do
  type=$(awk -F: -v glob="*.$extension" '$3 == glob { print $2 }' "$prefix/share/mime/globs2")
  printf '%s\n' "$declared" | grep -qx "$type" || fail "*.$extension has no declared type ('$type')"
done

# Title, main menu, Edit menu, clear the field, read "glider" (a lower-case name without the
# extension), place it at once, back to the main menu, dump, quit. A pattern that is not
# found asks for a name again until the script runs out (status 3).
dump=$scratch/screen.bin
status=0
(cd "$scratch/cwd" && "$prefix/bin/vivarix-headless" \
  --keys "xecrglider{Enter} {F1}{dump $dump}q") || status=$?
[ "$status" -eq 0 ] || fail "vivarix-headless ended with status $status"
[ -z "$(ls -A "$scratch/cwd")" ] || fail "the program left files in its folder"

# Live cells of grid rows 12 to 99 (below the main menu's three text rows): a nibble of 8 in
# the even bank, 80 bytes a row, the left cell of a pair in the high nibble.
cells=$(od -An -v -tu1 -w80 -j $((12 * 80)) -N $((88 * 80)) "$dump" | awk '
  { for (i = 1; i <= NF; ++i) {
      if (int($i / 16) == 8) { printf "%d,%d ", 2 * (i - 1), NR + 11 }
      if ($i % 16 == 8) { printf "%d,%d ", 2 * (i - 1) + 1, NR + 11 } } }')
# GLIDER.LIF centred on (80, 50): its box runs from (79, 49) to (81, 51).
expected="80,49 81,50 79,51 80,51 81,51 "
[ "$cells" = "$expected" ] || fail "cells after placing the glider: '$cells', not '$expected'"

# The README's uninstall: what the install recorded goes, then the folders it made; the file
# manager forgets the pattern types only once update-mime-database runs again.
xargs -d '\n' rm -f -- <"$build/install_manifest_vivarix.txt"
rmdir "$prefix/share/vivarix/patterns" "$prefix/share/vivarix" "$prefix/share/doc/vivarix"
grep -q 'application/x-life' "$prefix/share/mime/types" ||
  fail "the file types are gone before update-mime-database runs again"
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" 2>"$scratch/mime.log" ||
  fail "update-mime-database fails after the uninstall: $(cat "$scratch/mime.log")"
! grep -q 'x-life' "$prefix/share/mime/types" ||
  fail "the file types stay registered after the uninstall"
[ -z "$(find "$prefix" -type f ! -path "$prefix/share/mime/*")" ] ||
  fail "the uninstall leaves files: $(find "$prefix" -type f ! -path "$prefix/share/mime/*")"
echo "install test: installed under $prefix, glider placed from the installed collection"
