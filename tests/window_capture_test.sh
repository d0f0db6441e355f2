#!/usr/bin/env bash
# The window's picture keys on a private X server: Ctrl+F5 saves a 4:3 PNG into the pictures
# folder of the user-dirs settings, Ctrl+Shift+F5 starts and stops a GIF recording, and
# closing the window or a hang-up ends a recording with a whole file. A picture has its name
# only once it is whole: under a file-size limit none is left, and the title says why.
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
fail() {
  echo "window_capture_test: $*" >&2
  exit 1
}

source "$(dirname "$0")/support/x_session.sh"

# A home of its own whose settings name the pictures folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/config
shots=$HOME/shots
mkdir -p "$shots" "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/shots"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
start_program

title() {
  xdotool getwindowname "$window"
}

last_look() {
  echo "window_capture_test: the title is $(title)" >&2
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
has_files 0 gif || fail "the recording has its name before it is whole"
sleep 1
xdotool key ctrl+shift+F5
eventually "stopping the recording saves no file" has_files 1 gif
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
expect_exit 0 "closing the window while recording"
has_files 2 gif || fail "no second recording"
last=$(files gif | tail -n 1)
read -r width height frames < <(gif_frames "$last") || fail "the recording cut short by closing is not a whole GIF"
[ "$frames" -ge 1 ] || fail "the recording cut short by closing has no frames"

# 4. A hang-up or a termination during a recording ends the program as closing the window
#    does, with a whole file, and then by that signal.
recordings=2
for signal in HUP TERM; do
  start_program
  xdotool key q r ctrl+shift+F5
  eventually "Ctrl+Shift+F5 starts no recording" title_has " - recording vivarix-"
  sleep 0.5
  kill -"$signal" "$program_pid"
  expect_exit $((128 + $(kill -l "$signal"))) "SIG$signal while recording"
  recordings=$((recordings + 1))
  has_files "$recordings" gif || fail "no recording after SIG$signal"
  last=$(files gif | tail -n 1)
  read -r width height frames < <(gif_frames "$last") || fail "the recording cut short by SIG$signal is not a whole GIF"
  [ "$frames" -ge 1 ] || fail "the recording cut short by SIG$signal has no frames"
done

# 5. Under a file-size limit (ulimit -f, SIGXFSZ as a shell leaves it) a screenshot and a
#    recording fail: the program goes on, the title says why, and no file is left.
rm -f "$shots"/*
printf '#!/bin/sh\nulimit -f 1\nexec "$@"\n' >"$work/limited"
chmod +x "$work/limited"
real_program=$program
program=$work/limited
start_program "$real_program"
xdotool key q
sleep 0.5
xdotool key ctrl+F5
eventually "a screenshot over the size limit does not say why" title_has ": file too large"
xdotool key r ctrl+shift+F5
sleep 1
title_has ".gif: file too large" || xdotool key ctrl+shift+F5
eventually "a recording over the size limit does not say why" title_has ".gif: file too large"
[ -z "$(ls -A "$shots")" ] || fail "pictures over the size limit left files: $(ls -A "$shots")"
"$probe" close "$window"
expect_exit 0 "closing the window after pictures over the size limit"

echo "window_capture_test: passed"
