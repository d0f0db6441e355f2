#!/usr/bin/env bash
# scripts/setup.sh for a user who is not root and has no sudo: it names the missing packages
# and how to install them, and exits 1 (instead of failing on a missing sudo).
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

status=$(run)
[ "$status" -eq 1 ] || fail "exit status $status instead of 1: $(cat "$stubs/err")"
grep -q 'g++ cmake make libsdl2-dev libpng-dev libgif-dev$' "$stubs/err" ||
  fail "the program's packages are not named: $(cat "$stubs/err")"
grep -q "apt-get install" "$stubs/err" || fail "how to install them is not said: $(cat "$stubs/err")"
grep -q 'libgtest-dev' "$stubs/err" && fail "the program alone asks for the test packages"

status=$(run --tests)
[ "$status" -eq 1 ] || fail "exit status $status instead of 1 with --tests"
grep -q 'libgtest-dev' "$stubs/err" || fail "--tests does not name GoogleTest: $(cat "$stubs/err")"

status=$(run --bogus)
[ "$status" -eq 2 ] || fail "exit status $status instead of 2 for an unknown option"
echo "setup test: without root or sudo, the missing packages are named"
