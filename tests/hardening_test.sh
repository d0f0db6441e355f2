#!/usr/bin/env bash
# The programs carry the usual hardening: position-independent, full RELRO (read-only
# relocations, bound at start), a stack protector, and in an optimised build the fortified
# C library calls.
#   tests/hardening_test.sh BUILD_TYPE PROGRAM...
set -euo pipefail
build_type=$1
shift

fail() {
  echo "hardening test: $*" >&2
  exit 1
}

for program in "$@"; do
  name=$(basename "$program")
  readelf -h "$program" | grep -q 'Type:.*DYN' || fail "$name is not position-independent"
  readelf -l "$program" | grep -q GNU_RELRO || fail "$name has no RELRO segment"
  readelf -d "$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$name binds symbols lazily"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  if [ "$build_type" != Debug ]; then
    grep -Eq '__[a-z]+_chk@' <<<"$symbols" || fail "$name calls no fortified C library function"
  fi
done
echo "hardening test: $* hardened ($build_type)"
