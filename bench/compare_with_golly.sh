#!/usr/bin/env bash
# Times the generation step against Golly's QuickLife (bgolly, Debian's golly package) and against
# the plain bit-sliced step of the same topology (the bound), on the same starting fields: the
# speed test's pattern, a random 30 % field, an all-live field, a settled field of blocks and
# blinkers, an empty field and Gosper's glider gun. Each runs 1000 generations from each field,
# pinned to one core, in interleaved rounds; the medians of the rounds are printed with their
# ratios to QuickLife, to the 64-bit bound and to the bound in the widest vector the processor has.
#
#   bench/compare_with_golly.sh [build folder] [core] [rounds]
#
# The product's figures are StepBuffered per path (vivarix_bench's Peer/<field>/<path>, the web
# page's WebAssembly SIMD kernels through SIMDe among them), generation by generation as the speed
# test and single steps run it, and three at a time as the run loop's groups compute them
# (<path>Groups); the bounds Peer/<field>/Bound*;
# bgolly gets the same cells as RLE files written by vivarix_peer_fields, on its unbounded plane,
# and is timed by its own time stamps from generation 0 to 1000, start-up excluded.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
core=${2:-2}
rounds=${3:-5}

if ! command -v bgolly >/dev/null; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "$0: bgolly is missing: install Debian's golly package as root" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get install -y -qq golly >/dev/null
fi
cmake --build "$build" --target vivarix_bench vivarix_peer_fields >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/vivarix_peer_fields" "$work" >"$work/populations"

# bgolly must read the cells that the benchmarks load: at generation 0 the same population.
fields=()
while read -r field population; do
  golly=$(bgolly -a QuickLife -m 0 "$work/$field.rle" 2>&1 | awk '/^0: / { gsub(",", "", $2); print $2 }')
  if [ "$golly" != "$population" ]; then
    echo "$field: bgolly reads $golly live cells, the benchmark loads $population" >&2
    exit 1
  fi
  fields+=("$field")
done <"$work/populations"
for round in $(seq "$rounds"); do
  for field in "${fields[@]}"; do
    # vivarix: seconds per generation of each path (paths the processor lacks are skipped).
    taskset -c "$core" "$build/bench/vivarix_bench" --benchmark_filter="^Peer/$field/" \
      --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null |
      awk -F, -v f="$field" 'NR == 1 { gsub(/"/, ""); for (i = 1; i <= NF; ++i) if ($i == "s_per_gen") c = i }
        NR > 1 && $c != "" { split($1, n, "/"); gsub(/"/, "", n[3]); print f, n[3], $c * 1e9 }' \
      >>"$work/times"
    # bgolly: from the time stamp after generation 0 to the one at generation 1000.
    taskset -c "$core" bgolly -a QuickLife -m 1000 -i 1000 -b "$work/$field.rle" 2>&1 |
      awk -v f="$field" '/pop/ && !start { start = $1 } / 1,000$/ { end = $1 }
        END { print f, "QuickLife", (end - start) * 1e9 / 1000 }' >>"$work/times"
  done
done

echo "ns per generation, median of $rounds interleaved rounds on core $core (shared machine)"
sort -k1,1 -k2,2 -k3,3n "$work/times" | awk -v fields="${fields[*]}" '
  { key = $1 " " $2; t[key, ++n[key]] = $3; seen[$2] = 1 }
  END {
    split(fields, fs, " ")
    printf "%-10s %-17s %10s %11s %9s %9s\n", "field", "engine", "ns/gen", "x QuickLife", "x Bound64", "x widest"
    for (i = 1; i <= length(fs); ++i) {
      f = fs[i]
      q = median(f " QuickLife")
      b64 = median(f " Bound64")
      wide = b64
      if ((f " BoundAvx2", 1) in t) wide = median(f " BoundAvx2")
      if ((f " BoundAvx512", 1) in t) wide = median(f " BoundAvx512")
      for (e in seen) {
        if ((f " " e, 1) in t) {
          m = median(f " " e)
          printf "%-10s %-17s %10.0f %11.2f %9.2f %9.2f\n", f, e, m, m / q, m / b64, m / wide
        }
      }
    }
  }
  function median(key,   c) { c = n[key]; return c % 2 ? t[key, (c + 1) / 2] : (t[key, c / 2] + t[key, c / 2 + 1]) / 2 }'
