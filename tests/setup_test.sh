#!/usr/bin/env bash
# scripts/setup.sh for a user who is not root and has no sudo, or a sudo that refuses them: it
# names the missing packages and how to install them, and exits 1 (instead of failing on sudo).
# Where the npm registry cannot be reached, it says what cannot run and that the rest can.
#   tests/setup_test.sh SETUP_SCRIPT
set -euo pipefail
setup=$(realpath "$1")

stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
fail() {
  echo "setup test: $*" >&2
  exit 1
}

# A machine with nothing installed, an ordinary user, and no sudo anywhere on the PATH.
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$stubs/id"
chmod +x "$stubs/dpkg-query" "$stubs/id"
ln -s "$(command -v grep)" "$stubs/grep"

run() {
  local status=0
  PATH=$stubs "$BASH" "$setup" "$@" >"$stubs/out" 2>"$stubs/err" || status=$?
  echo "$status"
}

# The advice, run as root, must work on a machine whose package lists are still empty.
advice="install them as root.*apt-get update && apt-get install"
status=$(run)
[ "$status" -eq 1 ] || fail "exit status $status instead of 1: $(cat "$stubs/err")"
grep -q 'g++ cmake make libsdl2-dev libpng-dev libgif-dev$' "$stubs/err" ||
  fail "the program's packages are not named: $(cat "$stubs/err")"
grep -q "$advice" "$stubs/err" || fail "how to install them is not said: $(cat "$stubs/err")"
grep -q 'libgtest-dev' "$stubs/err" && fail "the program alone asks for the test packages"

status=$(run --tests)
[ "$status" -eq 1 ] || fail "exit status $status instead of 1 with --tests"
grep -q 'libgtest-dev' "$stubs/err" || fail "--tests does not name GoogleTest: $(cat "$stubs/err")"
grep -q 'lintian' "$stubs/err" || fail "--tests does not name lintian: $(cat "$stubs/err")"

status=$(run --package)
[ "$status" -eq 1 ] || fail "exit status $status instead of 1 with --package"
grep -q 'build-essential debhelper lintian emscripten' "$stubs/err" ||
  fail "--package does not name the packaging tools: $(cat "$stubs/err")"
grep -q 'libgtest-dev' "$stubs/err" && fail "--package asks for the test packages"

status=$(run --bogus)
[ "$status" -eq 2 ] || fail "exit status $status instead of 2 for an unknown option"

# A sudo that refuses this user, who is not in sudoers: the same advice, no apt-get through it.
cat >"$stubs/sudo" <<EOF
#!/bin/sh
echo "\$*" >>"$stubs/sudo.log"
echo "Sorry, user nobody may not run sudo on this machine." >&2
exit 1
EOF
chmod +x "$stubs/sudo"
status=$(run)
[ "$status" -eq 1 ] || fail "exit status $status instead of 1 with a refusing sudo: $(cat "$stubs/err")"
grep -q 'g++ cmake make libsdl2-dev libpng-dev libgif-dev$' "$stubs/err" ||
  fail "with a refusing sudo the packages are not named: $(cat "$stubs/err")"
grep -q "$advice" "$stubs/err" || fail "a refusing sudo gets no advice: $(cat "$stubs/err")"
[ -s "$stubs/sudo.log" ] || fail "sudo was not asked"
grep -q apt-get "$stubs/sudo.log" && fail "apt-get was run through a refusing sudo"
rm "$stubs/sudo"

# Every Debian package present and an npm that cannot reach its registry: the set-up goes on
# and says which test needs the network. A copy of the script, so that the web test folder it
# installs into is a scratch one.
mkdir -p "$stubs/tree/scripts" "$stubs/tree/tests/web"
cp "$setup" "$stubs/tree/scripts/setup.sh"
echo '{}' >"$stubs/tree/tests/web/package-lock.json"
setup=$stubs/tree/scripts/setup.sh
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$stubs/dpkg-query"
printf '#!/bin/sh\necho "npm error code ENOTFOUND" >&2\nexit 1\n' >"$stubs/npm"
chmod +x "$stubs/npm"
status=$(run --tests)
[ "$status" -eq 0 ] || fail "exit status $status instead of 0 without the npm registry: $(cat "$stubs/err")"
grep -q 'npm error code ENOTFOUND' "$stubs/err" || fail "npm's own message is hidden"
grep -q "npm registry" "$stubs/err" && grep -q "only the web_page test" "$stubs/err" &&
  grep -q "ctest --test-dir build -E web_page" "$stubs/err" ||
  fail "without the npm registry, what still runs is not said: $(cat "$stubs/err")"
echo "setup test: without root, sudo or the npm registry, what to do is said"
