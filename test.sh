#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the sanitizer build, optimised too (so that
# GCC's warnings of optimised code hold under the sanitizers; the build compiles the vector step
# once more at -O0, as a Debug build would). The second half runs whatever the first gave; the
# script fails at the end, naming each half that failed.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --tests
jobs=$(nproc)

failed=()
half() {
  local name=$1 build=$2
  shift 2
  cmake -S . -B "$build" "$@" >/dev/null &&
    cmake --build "$build" -j"$jobs" &&
    ctest --test-dir "$build" --output-on-failure -j"$jobs" ||
    failed+=("the $name half ($build/)")
}
half optimised build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
half sanitizer build-asan -DCMAKE_BUILD_TYPE=Release -DVIVARIX_SANITIZE=ON -DBUILD_TESTING=ON

if [ ${#failed[@]} -gt 0 ]; then
  for what in "${failed[@]}"; do
    echo "test.sh: $what failed" >&2
  done
  exit 1
fi
echo "test.sh: both halves passed"
