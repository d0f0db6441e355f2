#!/usr/bin/env bash
# The window's picture keys on a private X server: Ctrl+F5 saves a 4:3 PNG into the pictures
# folder of the user-dirs settings, Ctrl+Shift+F5 starts and stops a GIF recording, and
# closing the window ends a recording with a whole file.
#
# Ctrl+Alt+F5 records as well, where it reaches the window; under X it never does: the X
# keymap makes Ctrl+Alt+F1 ... F12 the keys that change the virtual console, and no press of
# F5 arrives.
#
#   window_capture_test.sh VIVARIX WINDOW_PROBE GIF_INFO
set -euo pipefail

program=$(realpath "$1")
probe=$(realpath "$2")
gif_info=$(realpath "$3")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window_capture_test: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window_capture_test: $*" >&2
  exit 1
}

# A home of its own whose settings name the pictures folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/config
shots=$HOME/shots
mkdir -p "$shots" "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/shots"' >"$XDG_CONFIG_HOME/user-dirs.dirs"

# -displayfd: the server takes a free display number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"

(cd "$work" && exec timeout 60 "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --name '^VIVARIX' | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared: $(cat "$work/program.log")"
xdotool windowfocus --sync "$window"

title() {
  xdotool getwindowname "$window"
}

# Waits a few seconds for a condition.
eventually() {
  local what=$1
  shift
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what (title: $(title))"
}

title_has() {
  case "$(title)" in *"$1"*) return 0 ;; esac
  return 1
}

files() {
  find "$shots" -name "vivarix-*.$1" | sort
}

has_files() {
  [ "$(files "$2" | wc -l)" -eq "$1" ]
}

# Screen size, frame count: the first line of gif_info.
gif_frames() {
  "$gif_info" "$1" | head -n 1
}

# 1. Ctrl+F5 over the main menu: a PNG of 1280 x 960 (the IHDR's big-endian width and height).
xdotool key q
sleep 0.5
xdotool key ctrl+F5
eventually "Ctrl+F5 saves no screenshot" has_files 1 png
png=$(files png)
eventually "the title does not say where the screenshot went" title_has "saved $png"
[ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "00000500000003c0" ] ||
  fail "the screenshot is not 1280 x 960: $(od -An -tx1 -j16 -N8 "$png")"

# 2. Ctrl+Shift+F5 twice while the field runs: a GIF of the run with many frames.
xdotool key r
xdotool key ctrl+shift+F5
eventually "Ctrl+Shift+F5 starts no recording" title_has " - recording vivarix-"
has_files 1 gif || fail "no recording file while recording"
sleep 1
xdotool key ctrl+shift+F5
gif=$(files gif)
eventually "the title does not say where the recording went" title_has "saved $gif"
read -r width height frames < <(gif_frames "$gif") || fail "the recording is not a whole GIF"
[ "$width x $height" = "1280 x 960" ] || fail "the recording is $width x $height"
[ "$frames" -gt 1 ] || fail "the recording has $frames frames"

# 3. A recording going on when the window is closed ends with a whole file.
xdotool key ctrl+shift+F5
eventually "Ctrl+Shift+F5 starts no recording" title_has " - recording vivarix-"
sleep 0.5
"$probe" close "$window"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "exit code $status after closing the window: $(cat "$work/program.log")"
has_files 2 gif || fail "no second recording"
last=$(files gif | tail -n 1)
read -r width height frames < <(gif_frames "$last") || fail "the recording cut short by closing is not a whole GIF"
[ "$frames" -ge 1 ] || fail "the recording cut short by closing has no frames"

echo "window_capture_test: passed"
