#!/usr/bin/env bash
# What the window costs: each program given runs the field at 1x on a private X server for a
# few seconds, and the CPU time it takes (user and system, from /proc) is printed as a share
# of one core, with the X server's own share beside it. With two programs it also prints the
# ratio of the first to the second, so that a change of the drawing path is measured against
# the old one in the same run, on the same machine, under the same load.
#
#   bench/window_cpu.sh [--seconds N] [--size WxH] VIVARIX [BASELINE_VIVARIX]
#
# A baseline from an older commit:
#   git worktree add /tmp/old COMMIT && cmake -S /tmp/old -B /tmp/old/build -DBUILD_TESTING=OFF
#   cmake --build /tmp/old/build --target vivarix
#   bench/window_cpu.sh build/vivarix /tmp/old/build/vivarix
set -euo pipefail

seconds=5
size=1280x1024
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [--seconds N] [--size WxH] VIVARIX [BASELINE_VIVARIX]" >&2
  exit 2
fi
fail() {
  echo "$0: $*" >&2
  exit 1
}

. "$(dirname "$0")/../tests/support/x_server.sh"
start_x_server "$size"
export SDL_AUDIODRIVER=dummy

ticks_per_second=$(getconf CLK_TCK)

# CPU ticks (user + system) a process has taken so far.
cpu_ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Runs one program on the field at 1x and prints its share of a core and the server's, in
# percent.
measure() {
  (cd "$work" && exec "$1") >"$work/program.log" 2>&1 &
  program_pid=$!
  local window=
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^VIVARIX' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window from $1: $(cat "$work/program.log")"
  xdotool windowfocus --sync "$window"
  # The title page, the first main menu (give it time to drain), then the running field.
  xdotool key x
  sleep 0.5
  xdotool key r
  sleep 1 # let the field and the drawing settle
  local p0 x0 p1 x1
  p0=$(cpu_ticks "$program_pid")
  x0=$(cpu_ticks "$xvfb_pid")
  sleep "$seconds"
  p1=$(cpu_ticks "$program_pid")
  x1=$(cpu_ticks "$xvfb_pid")
  kill "$program_pid" # SDL takes SIGTERM as a request to close the window
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  # With VIVARIX_WINDOW_STATS set, the program's own count of frames and groups.
  grep -h 'frames shown' "$work/program.log" >&2 || true
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$ticks_per_second" -v s="$seconds" \
    'BEGIN { printf "%.1f %.1f\n", 100 * p / hz / s, 100 * x / hz / s }'
}

read -r new new_server < <(measure "$(realpath "$1")")
echo "$1: ${new} % of a core (X server ${new_server} %)"
if [ $# -eq 2 ]; then
  read -r old old_server < <(measure "$(realpath "$2")")
  echo "$2: ${old} % of a core (X server ${old_server} %)"
  awk -v n="$new" -v o="$old" 'BEGIN { if (o > 0) printf "ratio: %.2f of the baseline\n", n / o }'
fi
