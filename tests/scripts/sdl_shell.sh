#!/usr/bin/env bash
# The command interpreter in the game's window. Starts its own X server (Xvfb), plays to
# the play screen, types "shell" and reads the window's text from its pixels
# (sdl_shell.py): the interpreter's prompt below the banner, a command and its output,
# colours, Ctrl+C to a foreground job, idle CPU while the interpreter waits, "exit" back to
# the play screen; the same screen as the headless console's for the same keys; the way
# back while a left-over job prints, and no job of the interpreter's session left after
# exit; SHELL naming nothing falls back to /bin/sh; without any interpreter the game says
# so on the screen and on standard error and ends. (Closing the window while the
# interpreter runs is one of ways_out.sh's ways out.) Each part on an X server of its own:
# parts: session no_interpreter
#
# usage: sdl_shell.sh BUILD_DIR SOURCE_DIR [PART]
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
. "$source/tests/scripts/lib/xserver.bash"
require_x_tools "the window test"
need_built zaldor zaldor-replay
[ -x /bin/sh ] || fail "/bin/sh is missing"
. "$source/tests/scripts/lib/window.bash"

# The X server, and the title's last scene and the menu from the headless console.
window_ready=
window_setup() {
  [ -n "$window_ready" ] && return
  window_ready=1
  start_xvfb
  echo "X server on $DISPLAY"
  title_pictures
}

screen_shows() {  # WHAT REGEX [TIMEOUT]: the window's text matches
  text_shows "$2" "${3:-10}" || fail "the window does not show $1; it shows:
$(cat "$work/screen.txt")"
  echo "ok: the window shows $1"
}
type_line() { xdotool type --delay 15 "$1"; xdotool key Return; }
# Starts the game (the command and its environment as arguments) and plays to the play
# screen's command line.
play_to_command_line() {
  window_setup
  "$@" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window || fail "no window titled Kral Zaldor: $(cat "$work/game.err")"
  xdotool windowfocus --sync "$wid"
  to_menu
  xdotool key --delay 20 Down Down Down
  xdotool type --delay 20 s
  screen_shows "the play screen's command line" 'Co udelas ted \? ' 10
}
shell_pid() { pgrep -P "$game_pid" | head -1; }

# --- SHELL naming nothing: /bin/sh in the window. ------------------------------------------
part_session() {
  : >"$work/compose"
  # No session bus runs: the bus library would launch one (a dbus-launch on the PATH when
  # its own is not installed), and the game must not have it do so.
  mkdir -p "$work/bin" "$work/runtime"
  printf '#!/bin/sh\necho "$@" >>"%s"\nexit 1\n' "$work/bus-launched" >"$work/bin/dbus-launch"
  chmod +x "$work/bin/dbus-launch"
  play_to_command_line env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/runtime" PATH="$work/bin:$PATH" \
    SHELL=/nonexistent PS1='$ ' XCOMPOSEFILE="$work/compose" "$game"
  type_line shell
  banner='\*\*\*\*\*\*\* Napis EXIT pro navrat do hry Kral Zaldor \*\*\*\*\*\*'
  screen_shows "the banner and below it the prompt" "\\A$banner\\n\\\$ *\$"
  sh=$(shell_pid)
  [ -n "$sh" ] || fail "no interpreter runs under the game"
  [ "$(readlink -f /proc/"$sh"/exe)" = "$(readlink -f /bin/sh)" ] ||
    fail "the interpreter is $(readlink -f /proc/"$sh"/exe), not /bin/sh"
  terminal=$(ps -o tty= -p "$sh" | tr -d ' ')
  [[ "$terminal" == pts/* ]] && [ "$terminal" != "$(ps -o tty= -p $$ | tr -d ' ')" ] ||
    fail "the interpreter does not have a terminal of its own: ${terminal:-none}"
  echo "ok: SHELL=/nonexistent runs /bin/sh on $terminal"
  # The window's start changes the compose table's name only while SDL's video starts.
  composed=$(tr '\0' '\n' </proc/"$sh"/environ | sed -n 's/^XCOMPOSEFILE=//p')
  [ "$composed" = "$work/compose" ] ||
    fail "the interpreter is given XCOMPOSEFILE=$composed, not the game's own $work/compose"
  echo "ok: the interpreter has the game's own XCOMPOSEFILE"
  if [ -x /usr/bin/dbus-launch ]; then
    echo "ok: (the system's own dbus-launch is installed, so a fake one on the PATH would not be run)"
  else
    [ ! -e "$work/bus-launched" ] || fail "the window's start had a session bus launched: dbus-launch $(head -1 "$work/bus-launched")"
    echo "ok: no session bus is launched for the window"
  fi
  tr '\0' '\n' </proc/"$sh"/environ | grep -q '^DBUS_SESSION_BUS_ADDRESS=' &&
    fail "the interpreter is given a session bus address the game did not have"
  echo "ok: the interpreter has no session bus address, like the game"

  before=$(cpu_ms "$game_pid")
  sleep 5
  used=$(($(cpu_ms "$game_pid") - before))
  echo "idle CPU while the interpreter waits: $used ms in 5 s ($(awk -v u="$used" 'BEGIN {printf "%.2f", u / 50}') %)"
  [ "$used" -lt 100 ] || fail "the game uses $used ms of CPU in 5 s while the interpreter waits"

  type_line 'echo ZALDOR$((6*7)); stty size; echo $TERM'
  screen_shows "the command's output" '^\$ echo ZALDOR\$\(\(6\*7\)\); stty size; echo \$TERM\nZALDOR42\n25 80\nxterm\n\$ *$'

  type_line "printf '\\033[31mRED\\033[0m \\033[1;34mBLUE\\033[0m\\n'"
  "${text_reader[@]}" wait "$wid" '^RED BLUE\n444\.9999$' --colours >"$work/screen.txt" ||
    fail "the colours are not the palette's: $(cat "$work/screen.txt")"
  echo "ok: terminal red and bold blue show as palette colours 4 and 9"

  type_line 'sleep 30; echo NOT$((1+1))'
  for _ in $(seq 100); do pgrep -s "$sh" -f '^sleep 30$' >/dev/null && break; sleep 0.1; done
  pgrep -s "$sh" -f '^sleep 30$' >/dev/null || fail "the foreground job does not start"
  xdotool key ctrl+c
  for _ in $(seq 50); do pgrep -s "$sh" -f '^sleep 30$' >/dev/null || break; sleep 0.1; done
  pgrep -s "$sh" -f '^sleep 30$' >/dev/null && fail "Ctrl+C does not end the foreground job"
  type_line 'echo AFTER$((1+1))'
  screen_shows "the output after Ctrl+C ended the foreground job" '^AFTER2$' 5
  grep -q NOT2 "$work/screen.txt" && fail "Ctrl+C did not stop the command list"
  kill -0 "$game_pid" 2>/dev/null || fail "Ctrl+C ended the game"

  # Enough lines to scroll: the banner goes, the grid keeps 25 rows.
  type_line 'i=0; while [ $i -lt 30 ]; do i=$((i+1)); echo row$i; done'
  screen_shows "the output scrolled inside the grid" '\Arow7\n(.*\n){21}row29\nrow30\n\$ *\Z'

  type_line exit
  screen_shows "the play screen again after exit" 'Co udelas ted \? ' 10
  [ -z "$(pgrep -P "$game_pid")" ] || fail "a process is left under the game after exit"
  # Once more, left with Ctrl+D (the end of input).
  type_line shell
  screen_shows "the banner and the prompt again" "\\A$banner\\n\\\$ *\$"
  xdotool key ctrl+d
  screen_shows "the play screen again after Ctrl+D" 'Co udelas ted \? ' 10
  [ -z "$(pgrep -P "$game_pid")" ] || fail "a process is left under the game after Ctrl+D"
  # The same keys on the headless console show the same screen (the prompt's row aside, which
  # the window's cursor blinks on).
  type_line shell
  screen_shows "the banner and the prompt before the comparison" "\\A$banner\\n\\\$ *\$"
  type_line 'echo ahoj-$((6*7))'
  screen_shows "the output to hold against the headless console" '^ahoj-42$'
  window_rows=$(sed -n 1,3p "$work/screen.txt")
  printf 'key Enter\ntype s\nline shell\nline echo ahoj-$((6*7))\nline exit\n' >"$work/ahoj.keys"
  SHELL=/nonexistent PS1='$ ' "$replay" --text-each "$work/ahoj.keys" >"$work/ahoj.txt" 2>&1
  headless_rows=$(awk '$0 == "--- key 28: line exit" {on = 1; next} /^--- / {if (on) exit} on' "$work/ahoj.txt" |
    sed 's/ *$//' | sed -n 1,3p)
  [ -n "$headless_rows" ] && [ "$window_rows" = "$headless_rows" ] ||
    fail "the window shows
$window_rows
where the headless console shows
$headless_rows"
  echo "ok: the window's interpreter screen is the headless console's"
  type_line exit
  screen_shows "the play screen again after the comparison" 'Co udelas ted \? ' 10
  # The way back while a job left in the background keeps printing.
  type_line shell
  screen_shows "the banner and the prompt before the ticking job" "\\A$banner\\n\\\$ *\$"
  # Timed to the capture that shows the play screen, by a reader that watches already when
  # the line is typed: on a loaded machine reading a capture takes long, starting a reader
  # longer.
  rm -f "$work/reading" "$work/back"
  "${text_reader[@]}" wait "$wid" 'Co udelas ted \? ' --timeout 20 --ready "$work/reading" --when "$work/back" \
    >"$work/screen.txt" &
  local reader=$! started back
  for _ in $(seq 100); do [ -e "$work/reading" ] && break; sleep 0.1; done
  [ -e "$work/reading" ] || fail "the window's reader does not start"
  type_line '(while :; do echo tick; sleep 0.05; done) & exit'
  started=$(date +%s%N)
  wait "$reader" || fail "the window does not show the play screen again while the left-over job prints; it shows:
$(cat "$work/screen.txt")"
  ok "the window shows the play screen again while the left-over job prints"
  back=$((($(cat "$work/back") - started) / 1000000))
  echo "back in the game $back ms after the exit was typed (to the capture that shows it)"
  # The game comes back about half a second after the interpreter's end; the capture that
  # sees it comes up to one reading later.
  [ "$back" -lt 1500 ] || fail "the game comes back only $back ms after exit"
  # Nothing started in the interpreter's session runs on, a job that ignores the hang-up neither.
  type_line shell
  screen_shows "the banner and the prompt before the left-over jobs" "\\A$banner\\n\\\$ *\$"
  mark=47$$  # in the jobs' seconds, so that other runs do not count
  type_line "(trap '' HUP; exec sleep ${mark}1) & sleep ${mark}2 & sleep 0.2; exit"
  screen_shows "the play screen again after the left-over jobs" 'Co udelas ted \? ' 10
  [ -z "$(pgrep -r RSDT -f "^sleep ${mark}[12]\$")" ] ||
    fail "jobs of the interpreter's session are left after exit: $(pgrep -a -f "^sleep ${mark}[12]\$")"
  [ -z "$(pgrep -P "$game_pid")" ] || fail "a process is left under the game after the left-over jobs"
  echo "ok: exit leaves no job of the interpreter's session running"
  [ ! -s "$work/game.out" ] || fail "the launching terminal got output: $(cat "$work/game.out")"
  [ ! -s "$work/game.err" ] || fail "the launching terminal got messages: $(cat "$work/game.err")"
  echo "ok: nothing went to the launching terminal"
  stop_left_game
}

# --- No interpreter at all (SHELL names nothing, /bin/sh hidden). -------------------------
part_no_interpreter() {
  if unshare -m true 2>/dev/null; then
    play_to_command_line unshare -m sh -c 'mount --bind /dev/null "$(readlink -f /bin/sh)" && exec env SHELL=/nonexistent "$0"' "$game"
    type_line shell
    screen_shows "the report that the interpreter cannot be started" '^The command interpreter cannot be started:$'
    grep -q 'cannot be started' "$work/game.err" ||
      fail "standard error does not report it: $(cat "$work/game.err")"
    xdotool key space
    end_status 5
    [ "$status" = 70 ] || fail "without an interpreter the status is $status, not 70"
    xdotool search --onlyvisible --name '^Kral Zaldor$' >/dev/null && fail "the window stays"
    echo "ok: no interpreter: $(cat "$work/game.err")"
  else
    echo "skipped: no interpreter at all (needs a mount namespace)"
  fi
}

run_parts
