# Sourced by tests/support/x_session.sh and bench/window_cpu.sh: a scratch folder, a private X
# server on a display it picks itself, and at exit the program under test, the server and the
# folder gone. The sourcing script defines fail MESSAGE and sets program_pid while a program
# runs.
#
#   start_x_server WxH    starts the server, waits until it is ready, exports DISPLAY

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

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh --tests installs it)"
done

# The server picks a free display number itself and writes it, with a line end, once it
# accepts clients: no guessed number that a sibling server may hold, no race with its start.
# -noreset: by default the server resets when its last client leaves and refuses connections
# meanwhile, which a program that opens the display, closes it and opens it again (as SDL's
# start does) or the next xdotool can run into.
start_x_server() {
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 200); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null ||
      fail "the X server (Xvfb) ended before it was ready, so no window can be shown: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  grep -q '^[0-9][0-9]*$' "$work/display" ||
    fail "the X server (Xvfb) did not say it was ready within 20 s: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
}
