# The window tests' private X server, sourced by them once they have defined fail and set
# $program (and $x_screen, WxH, for another screen than 1280x1024): a scratch folder $work, a
# server on a free display (DISPLAY exported), the program started in a window of its own, and
# at exit the program and the server ended and $work gone.

. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
start_x_server "${x_screen:-1280x1024}"

# Starts the program in $work, with the arguments given, and waits for its window ($window),
# focused.
start_program() {
  (cd "$work" && exec timeout 60 "$program" "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
  window=
  for _ in $(seq 200); do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start: $(cat "$work/program.log")"
    window=$(xdotool search --onlyvisible --name '^VIVARIX' | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared"
  xdotool windowfocus --sync "$window"
}

# Waits for the program to end and checks its exit code.
expect_exit() {
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ "$status" -eq "$1" ] || fail "exit code $status instead of $1 after $2: $(cat "$work/program.log")"
}

# Retries a check for a few seconds, as the window follows the program a frame later; then
# fails, after the test's own last_look at the window if it has one.
eventually() {
  local what=$1
  shift
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  if declare -F last_look >/dev/null; then
    last_look
  fi
  fail "$what"
}
