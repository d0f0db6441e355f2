#!/usr/bin/env bash
# Starts the program in its window on a private X server, types at it as a person would and
# checks what the window shows and how the program ends.
#
#   window_test.sh VIVARIX WINDOW_PROBE VIVARIX_HEADLESS
set -euo pipefail

program=$(realpath "$1")
probe=$(realpath "$2")
headless=$(realpath "$3")

fail() {
  echo "window_test: $*" >&2
  [ -n "${shot:-}" ] && echo "window_test: last look at the window kept in ${VIVARIX_WINDOW_SHOTS:-\$VIVARIX_WINDOW_SHOTS (unset)}" >&2
  exit 1
}

x_screen=1920x1440
source "$(dirname "$0")/support/x_session.sh"
command -v xclip >/dev/null || fail "xclip is missing (scripts/setup.sh --tests installs it)"

# Share of the pixels of a colour in the part of the window (percent of width and height), in
# per mille: share COLOR [LEFT TOP RIGHT BOTTOM].
share() {
  local color=$1
  shift
  "$probe" colors "$window" "$@" | awk -v c="$color" '
    { total += $2 } $1 == c { n = $2 }
    END { print (total ? int(1000 * n / total) : 0) }'
}

# Share in per mille of the pixels tinted magenta, pure or blended with another colour at the
# edges of the scaled pixels: red and blue alike and above green.
magenta_share() {
  "$probe" colors "$window" "$@" | awk '
    function channel(at) {
      return 16 * index("0123456789ABCDEF", substr($1, at, 1)) + index("0123456789ABCDEF", substr($1, at + 1, 1)) - 17
    }
    { total += $2; r = channel(1); g = channel(3); b = channel(5) }
    r == b && r > g + 32 { n += $2 } END { print (total ? int(1000 * n / total) : 0) }'
}

# Pixels in the part of the window that are not a shade of grey.
coloured_pixels() {
  "$probe" colors "$window" "$@" | awk '
    { r = substr($1, 1, 2); g = substr($1, 3, 2); b = substr($1, 5, 2) }
    r != g || g != b { n += $2 } END { print n + 0 }'
}

# What a check that does not come true keeps of the window.
last_look() {
  shot=1
  [ -n "${VIVARIX_WINDOW_SHOTS:-}" ] && "$probe" colors --save "$VIVARIX_WINDOW_SHOTS/failed.ppm" "$window" >/dev/null
  return 0
}

keep_shot() {
  [ -n "${VIVARIX_WINDOW_SHOTS:-}" ] && "$probe" colors --save "$VIVARIX_WINDOW_SHOTS/$1.ppm" "$window" >/dev/null
  return 0
}

# Pixels of the window that are not one of the adapter's sixteen colours: blends of two.
blended_pixels() {
  "$probe" colors "$window" "$@" | awk '
    BEGIN { split("000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA 555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF", cga); for (i in cga) pure[cga[i]] = 1 }
    !($1 in pure) { n += $2 } END { print n + 0 }'
}

# Pixels of the title page that are neither its black nor its grey.
title_blends() {
  "$probe" colors "$window" | awk '$1 != "000000" && $1 != "AAAAAA" { n += $2 } END { print n + 0 }'
}

window_size() {
  xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }'
}

# Title page: light grey text (colour 7) on black in the text mode, black border, nothing else.
title_shown() {
  [ "$(share 000000)" -gt 800 ] && [ "$(share AAAAAA)" -gt 5 ] && [ "$(coloured_pixels)" -eq 0 ]
}

# The seeded field on the white background (colour 15) with magenta cells (palette 1, colour 2),
# the main menu in magenta along the top, and the border white as the background.
field_and_menu_shown() {
  [ "$(share FFFFFF)" -gt 900 ] &&
    menu_shown &&
    [ "$(magenta_share 45 45 57 57)" -ge 3 ] &&
    [ "$(share FFFFFF 0 0 100 2)" -eq 1000 ] && [ "$(share FFFFFF 0 98 100 100)" -eq 1000 ]
}

menu_shown() {
  [ "$(share AA00AA 5 4 60 14)" -gt 20 ]
}

not() {
  ! "$@"
}

title_is() {
  [ "$(xdotool getwindowname "$window")" = "$1" ]
}

field_changes() {
  "$probe" colors --save "$work/before.ppm" "$window" >/dev/null
  sleep 0.2
  "$probe" colors --save "$work/after.ppm" "$window" >/dev/null
  ! cmp -s "$work/before.ppm" "$work/after.ppm"
}

# 1. The title page, a key to the main menu over the seeded field, the pace keys, a run of the
#    field, hiding the window, and Quit.
VIVARIX_WINDOW_STATS=1 start_program
eventually "the title page is not shown" title_shown
keep_shot title
title_is "VIVARIX - 1x" || fail "title $(xdotool getwindowname "$window") instead of VIVARIX - 1x"
# The default window on this 1920 x 1440 screen: a picture 720 high. Scaled crisply, at most
# half as many pixels of the title page are blends as with the smoothing of old, which blended
# 43189 of them at this size (73 % of the lit ones).
[ "$(window_size)" = "1008x768" ] || fail "the window is $(window_size), not 1008x768"
blends=$(title_blends)
[ "$blends" -le 21594 ] || fail "$blends pixels of the title page are blends"
echo "window_test: $blends pixels of the title page are blends at 1008x768"
xdotool key q
eventually "the field and the main menu are not shown" field_and_menu_shown
keep_shot menu
# At 5x across and 6x down the picture shows the adapter's colours only. (On the screen as a
# whole, so that its pixels can be read.)
xdotool windowmove "$window" 0 0 windowsize "$window" 1680 1280
whole_scale_shown() {
  [ "$(window_size)" = "1680x1280" ] && field_and_menu_shown && [ "$(blended_pixels)" -eq 0 ]
}
eventually "at 1680 x 1280 the picture is not shown crisp" whole_scale_shown
xdotool windowsize "$window" 1008 768
eventually "the window does not go back to 1008x768" field_and_menu_shown
# Beside the pace, the title says where the field stands: the seeds, not yet run.
xdotool key ctrl+F12 ctrl+F12
eventually "Ctrl+F12 twice does not show the pace 4x" title_is "VIVARIX - 4x - generation 0, 12 cells"
xdotool key ctrl+F11
eventually "Ctrl+F11 does not halve the pace" title_is "VIVARIX - 2x - generation 0, 12 cells"
xdotool key r
eventually "R does not close the main menu" not menu_shown
eventually "the field does not run" field_changes
keep_shot running
# Hidden, the window draws nothing while the field runs on at its pace.
xdotool windowunmap --sync "$window"
sleep 1
xdotool windowmap --sync "$window"
# Unmapped, the window lost the keyboard focus; with no window manager nothing gives it back.
xdotool windowfocus --sync "$window"
eventually "the field does not run after the window was hidden" field_changes
xdotool key q
eventually "the main menu does not open over the running field" menu_shown
xdotool key q
expect_exit 0 "Quit"
# vivarix: F frames shown (C after Quit), H due while hidden, G groups in S s
read -r shown closing hidden < <(awk '/frames shown/ { gsub(/\(/, ""); print $2, $5, $8 }' "$work/program.log")
[ "${hidden:-0}" -ge 20 ] || fail "only ${hidden:-no} frames came due while the window was hidden: $(cat "$work/program.log")"
# The 30 closing generations at the pace of 2x: 6 a frame.
[ "${closing:-0}" -eq 5 ] || fail "${closing:-no} frames after Quit instead of 5: $(cat "$work/program.log")"
echo "window_test: $shown frames shown, $hidden due while hidden, $closing after Quit"

# 2. Closing the window ends the program at once, from the title page as anywhere.
start_program
eventually "the title page is not shown the second time" title_shown
"$probe" close "$window"
expect_exit 0 "closing the window"

# 3. No sound device: the speed test's tones stay silent and one line says so, without the
#    sound library's own complaints.
speed_menu_shown() {
  [ "$(share AA00AA 0 16 60 20)" -gt 20 ] # "Currently in Ega/Vga display mode."
}
results_shown() {
  [ "$(share AA00AA 0 28 60 36)" -gt 20 ] # "Generations per second = ..."
}
no_sound_said() {
  grep -q '^vivarix: no sound device' "$work/program.log"
}
SDL_AUDIODRIVER=alsa ALSA_CARD=VivarixNoSuchCard start_program
eventually "the title page is not shown with no sound device" title_shown
xdotool key x
eventually "the main menu is not shown with no sound device" menu_shown
xdotool key s
eventually "the Speed menu is not shown" speed_menu_shown
xdotool key t
eventually "the speed test does not say that there is no sound device" no_sound_said
eventually "the speed test shows no results" results_shown
xdotool key space
eventually "the results stay after a key" not results_shown
eventually "the main menu does not come back after the speed test" menu_shown
xdotool key q
expect_exit 0 "Quit with no sound device"
[ "$(wc -l <"$work/program.log")" -eq 1 ] ||
  fail "more than one line with no sound device: $(cat "$work/program.log")"

# 4. What the desktop hands the program. A pattern FILE names the window and takes the seeds'
#    place; a file dropped on the main menu and text pasted in the Edit menu are placed with the
#    arrows and Space; Ctrl+C puts the field on the clipboard: the RLE text that the headless
#    runner's {copy} gets after the same. A FILE the program would refuse opens no window.
status=0
"$program" "$work/none.rle" >/dev/null 2>"$work/refused.log" || status=$?
[ "$status" -eq 2 ] || fail "exit code $status instead of 2 for a missing FILE"
[ "$(cat "$work/refused.log")" = "vivarix: $work/none.rle: not found" ] ||
  fail "a missing FILE is reported as: $(cat "$work/refused.log")"

printf '#N Glider\nx = 3, y = 3, rule = B3/S23\nbob$2bo$3o!\n' >"$work/glider.rle"
printf 'Dot\r\n0  0\r\n' >"$work/DOT.LIF"
pasted='x = 2, y = 2\n2o$2o!\n'

# The marks of a box (pixel value 3, light grey) in the middle of the field.
box_shown() {
  "$probe" colors "$window" 44 44 56 56 | grep -q '^AAAAAA '
}

clipboard_is() {
  [ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}

# A refusal over the Edit menu: its three lines at the top, no box, none of the menu's lines below.
refusal_shown() {
  [ "$(share AA00AA 0 0 100 12)" -gt 20 ] && [ "$(share AA00AA 5 16 60 24)" -eq 0 ] && not box_shown
}

# A single cell as RLE, then blanks up to BYTES: text that is placed once cut to fewer bytes.
padded_cell() {
  printf 'o!'
  head -c "$(($1 - 2))" /dev/zero | tr '\0' ' '
}

start_program "$work/glider.rle"
eventually "the title page is not shown with a FILE" title_shown
title_is "VIVARIX - 1x - glider.rle" || fail "title $(xdotool getwindowname "$window") with a FILE"
xdotool key q
eventually "the main menu is not shown over the FILE's pattern" menu_shown
pattern_in_middle() {
  [ "$(magenta_share 45 45 57 57)" -ge 1 ]
}
eventually "the FILE's pattern is not in the middle" pattern_in_middle
[ "$(magenta_share 3 82 12 89)" -eq 0 ] || fail "the arch is seeded beside the FILE's pattern"
"$probe" drop "$window" "$work/DOT.LIF" || fail "the window does not take a dropped file"
eventually "no box for the dropped file" box_shown
keep_shot dropped
xdotool key Right Right space
eventually "Space does not place the dropped file" not box_shown
xdotool key e $(printf 'Down %.0s' $(seq 15))
printf "$pasted" | xclip -selection clipboard -i
xdotool key ctrl+v
eventually "no box for the pasted text" box_shown
keep_shot pasted
xdotool key Left Left Left space
eventually "Space does not place the pasted text" not box_shown
# A text that X11 hands over in parts, which SDL does not read: the window reads it itself, up
# to one byte more than a pattern file may hold, so that one too large is refused as such.
for bytes in 1048576 2100000; do
  head -c "$bytes" /dev/zero | tr '\0' 'o' | xclip -selection clipboard -i
  read_bytes=$("$probe" clipboard 1048576)
  expected_bytes=$((bytes < 1048577 ? bytes : 1048577))
  [ "$read_bytes" -eq "$expected_bytes" ] ||
    fail "the window reads $read_bytes bytes of a clipboard of $bytes"
done
# Pasted, one byte more than that is refused as too large rather than cut and placed; the limit
# itself is placed.
padded_cell 1048577 | xclip -selection clipboard -i
xdotool key ctrl+v
eventually "a clipboard text of 1 MiB + 1 bytes is not refused" refusal_shown
keep_shot pasted_too_large
xdotool key x
eventually "the Edit menu does not come back after the refusal" not refusal_shown
padded_cell 1048576 | xclip -selection clipboard -i
xdotool key ctrl+v
eventually "a clipboard text of 1 MiB is not placed" box_shown
xdotool key Escape
eventually "Esc does not take back the pasted text of 1 MiB" not box_shown
xdotool key F1 ctrl+c
"$headless" --keys "x{drop $work/DOT.LIF}{Right}{Right} e$(printf '{Down}%.0s' $(seq 15))\
{paste ${pasted//\\n/|}}{Left}{Left}{Left} {F1}{copy $work/expected.rle}q" "$work/glider.rle" ||
  fail "the headless runner does not take the same patterns and requests"
expected=$(cat "$work/expected.rle")
eventually "Ctrl+C does not put the field on the clipboard as the runner copies it: $expected" \
  clipboard_is "$expected"
xdotool key q
expect_exit 0 "Quit after the patterns and requests"

# 5. Undo and redo: Ctrl+Z after the Edit menu's C brings the seeds back, and Ctrl+Shift+Z clears
#    them again; neither reaches the Edit menu as a key, which would leave it.
edit_menu_shown() {
  [ "$(share AA00AA 5 16 60 24)" -gt 20 ] # "<DEL> zaps a cell   Writes a disk file"
}
seeds_shown() {
  [ "$(magenta_share 45 45 57 57)" -ge 3 ] && [ "$(magenta_share 3 82 12 89)" -ge 3 ]
}
start_program
eventually "the title page is not shown before the undo" title_shown
xdotool key x
eventually "the main menu is not shown before the undo" menu_shown
xdotool key e c
eventually "C does not clear the field" title_is "VIVARIX - 1x - generation 0, 0 cells"
eventually "the Edit menu is not shown over the cleared field" edit_menu_shown
not seeds_shown || fail "the seeds are shown after C"
xdotool key ctrl+z
eventually "Ctrl+Z does not bring the seeds back" title_is "VIVARIX - 1x - generation 0, 12 cells"
eventually "the seeds are not shown after Ctrl+Z" seeds_shown
keep_shot undone
edit_menu_shown || fail "Ctrl+Z left the Edit menu"
xdotool key ctrl+shift+z
eventually "Ctrl+Shift+Z does not clear the field again" title_is "VIVARIX - 1x - generation 0, 0 cells"
eventually "the seeds are shown after Ctrl+Shift+Z" not seeds_shown
edit_menu_shown || fail "Ctrl+Shift+Z left the Edit menu"
xdotool key ctrl+shift+z
eventually "a redo with nothing to redo does not say so" \
  title_is "VIVARIX - 1x - generation 0, 0 cells - nothing to redo"
xdotool key F1 q
expect_exit 0 "Quit after the undo"

# 6. While the field runs, Ctrl+Z, Ctrl+R, a paste and a drop act at once, with no other key:
#    the main menu opens on the field they bring, or with the pattern's box, and an Esc then takes
#    the pattern back. Ctrl+Z after a run goes back to the generation the run started from.
running_title() {
  [[ "$(xdotool getwindowname "$window")" =~ ^VIVARIX\ -\ 1x\ -\ generation\ [1-9][0-9]*, ]]
}
run_field() {
  xdotool key r
  eventually "R does not run the field $1" not menu_shown
  eventually "the field does not run $1" running_title
}
start_program
eventually "the title page is not shown before the requests in a run" title_shown
xdotool key x
eventually "the main menu is not shown before the requests in a run" menu_shown
run_field "before Ctrl+Z"
xdotool key ctrl+z
eventually "Ctrl+Z in the run does not open the main menu" menu_shown
eventually "Ctrl+Z in the run does not go back to the seeds" title_is "VIVARIX - 1x - generation 0, 12 cells"
seeds_shown || fail "the seeds are not shown after Ctrl+Z in the run"
keep_shot undone_in_run
run_field "before the paste"
printf "$pasted" | xclip -selection clipboard -i
xdotool key ctrl+v
eventually "a paste in the run shows no box" box_shown
menu_shown || fail "the main menu is not shown with the pasted pattern's box"
xdotool key Escape
eventually "Esc does not take the pasted pattern back" not box_shown
menu_shown || fail "the main menu is not shown after the pasted pattern was taken back"
run_field "before the drop"
"$probe" drop "$window" "$work/DOT.LIF" || fail "the window does not take a file dropped in the run"
eventually "a drop in the run shows no box" box_shown
xdotool key Escape
eventually "Esc does not take the dropped pattern back" not box_shown
run_field "before Ctrl+R"
xdotool key ctrl+r
eventually "Ctrl+R in the run does not go back to the seeds" title_is "VIVARIX - 1x - generation 0, 12 cells"
menu_shown || fail "Ctrl+R in the run does not open the main menu"
xdotool key q
expect_exit 0 "Quit after the requests in a run"

echo "window_test: passed"
