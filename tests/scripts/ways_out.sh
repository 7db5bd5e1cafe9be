#!/usr/bin/env bash
# Every way out of the program: the farewell (from a game and from the menu), the
# interrupt key in the line editor, the window's close button (with and without a window
# manager, at the menu, right after a storm of full screen switches, and while the command
# interpreter runs jobs, one of them deaf to the hang-up), SIGINT, SIGTERM and SIGHUP (during the title and while the interpreter runs a
# job), the X server's end while the interpreter runs a job deaf to the hang-up, and the
# interpreter's exit before the farewell. Each ends the program with its status (0, the
# interrupt key 130, the lost X server 1), leaves no process of its own behind and no
# window, and leaves the terminal it was started from as it found it.
#
# First on the headless console (zaldor-replay), then the real program in a window under
# its own X server (Xvfb), started from a pseudo-terminal of its own so that the settings of
# the terminal it was started from can be compared before and after. Each way out is a
# part of its own, with its own X server, so that they run side by side:
# parts: headless konec menu_quit ctrl_c title_sigint title_sigterm title_sighup close_menu close_after_f11_storm close_framed shell_sigint shell_sigterm shell_sighup close_shell x_server_ends shell_exit
#
# usage: ways_out.sh BUILD_DIR SOURCE_DIR [PART]
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
need_built zaldor-replay

# --- On the headless console. ------------------------------------------------------------------
headless() {  # WHAT STATUS TEXT SCRIPT: the run ends with STATUS and its last screen shows TEXT
  local what=$1 want=$2 text=$3 status
  printf '%s\n' "$4" >"$work/keys"
  "$replay" --text "$work/keys" >"$work/out" 2>&1
  status=$?
  [ "$status" = "$want" ] || fail "$what: status $status, not $want: $(tail -5 "$work/out")"
  grep -qF -- "$text" "$work/out" || fail "$what: the last screen does not show \"$text\""
  ok "$what (headless, status $status)"
}
part_headless() {
  headless "the menu's quit item" 0 "Konec hry Kral Zaldor..........." $'key Enter\ntype k'
  headless "konec in a game" 0 "Konec hry Kral Zaldor..........." $'key Enter\ntype s\nline vez sirky\nline konec'
  headless "END in a game" 0 "Konec hry Kral Zaldor..........." $'key Enter\ntype s\nline v\nline END'
  headless "Ctrl+C in the line editor" 130 "Hit any key to return to system" $'key Enter\ntype s\ntype vez\nkey Ctrl+C\ntype x'
  headless "Ctrl+C shows *Break*" 130 "*Break*" $'key Enter\ntype s\nkey Ctrl+C\nkey Enter'
}

# --- In the window. ------------------------------------------------------------------------------
# The X server and the headless pictures of the screens that the window must show before a
# key is sent, once for all the window's parts.
window_ready=
window_setup() {
  [ -n "$window_ready" ] && return
  window_ready=1
  . "$source/tests/scripts/lib/xserver.bash"
  require_x_tools "the window part"
  need_built zaldor
  . "$source/tests/scripts/lib/window.bash"
  at_exit stop_launcher
  start_xvfb
  # The system's plain interpreter, which reads no start-up files of the user's.
  export SHELL=/bin/sh PS1='$ '
  unset ENV
  title_pictures
  headless_picture play $'key Enter\ntype s'
  headless_picture break $'key Enter\ntype s\ntype vez\nkey Ctrl+C'
}
cursor=144,112,151,125  # the blinking cursor after "Co udelas ted ? "
banner='\*\*\*\*\*\*\* Napis EXIT pro navrat do hry Kral Zaldor \*\*\*\*\*\*'

launcher_pid=
stop_launcher() {
  if [ -s "$work/pid" ]; then kill -KILL "$(cat "$work/pid")" 2>/dev/null; fi
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null
  launcher_pid=
}
# Starts the game (or COMMAND, which runs it) on a pseudo-terminal of its own.
start_game() {  # [COMMAND...]
  window_setup
  (($#)) || set -- "$game"
  rm -f "$work/pid" "$work/result"
  /usr/bin/python3 "$source/tests/scripts/lib/on_pty.py" "$work/pid" "$work/result" "$@" &
  launcher_pid=$!
  for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.05; done
  [ -s "$work/pid" ] || fail "the game does not start on its pseudo-terminal"
  game_pid=$(cat "$work/pid")
  find_window || fail "no window titled Kral Zaldor"
  xdotool windowfocus --sync "$wid" 2>/dev/null
}
to_game() {
  to_menu
  xdotool type --delay 20 s
  window_shows play --ignore "$cursor" >/dev/null || fail "the play screen does not come"
}
type_line() { xdotool type --delay 20 "$1"; xdotool key Return; }
descendants() {  # PID: every process below it
  local frontier=$1 all="" next p
  while [ -n "$frontier" ]; do
    next=""
    for p in $frontier; do next+=" $(pgrep -P "$p" | tr '\n' ' ')"; done
    all+=" $next"
    frontier=$(echo $next)
  done
  echo $all
}
children=
to_shell() {  # PROMPT: from the play screen to the interpreter's banner and PROMPT below it
  type_line shell
  for _ in $(seq 100); do
    children=$(descendants "$game_pid")
    [ -n "$children" ] && break
    sleep 0.1
  done
  [ -n "$children" ] || fail "the shell command started no interpreter"
  text_shows "\\A$banner$1" || fail "no prompt below the banner: $(cat "$work/screen.txt")"
}
# Waits for the end and holds it to the status, no process left, the window gone and the
# terminal's settings as before.
ended() {  # WHAT STATUS [SECONDS]
  local what=$1 want=$2 seconds=${3:-8} status restored left="" p
  for _ in $(seq $((seconds * 10))); do [ -s "$work/result" ] && break; sleep 0.1; done
  [ -s "$work/result" ] || fail "$what: the program has not ended after $seconds s"
  wait "$launcher_pid" 2>/dev/null
  launcher_pid=
  game_pid=
  status=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["status"])' "$work/result")
  restored=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["restored"])' "$work/result")
  [ "$status" = "$want" ] || fail "$what: status $status, not $want"
  # A process that has ended but is not yet reaped by its new parent is gone all the same.
  for p in ${children:-}; do
    state=$(ps -o stat= -p "$p" 2>/dev/null)
    [ -n "$state" ] && [[ $state != Z* ]] && left+=" $p($(ps -o comm= -p "$p"))"
  done
  [ -z "$left" ] || fail "$what: processes left behind:$left"
  [ "$restored" = True ] || fail "$what: the terminal's settings were not restored"
  xdotool search --onlyvisible --name '^Kral Zaldor$' >/dev/null 2>&1 && fail "$what: the window stays"
  ok "$what (status $status, nothing left, terminal as before)"
  children=
}

part_konec() {
  start_game; to_game; type_line konec; ended "konec in the window" 0
}
part_menu_quit() {
  start_game; to_menu; xdotool type k; ended "the menu's quit item in the window" 0
}
part_ctrl_c() {
  start_game; to_game; xdotool type --delay 20 vez
  text_shows 'Co udelas ted \? vez' || fail "the line editor does not show vez: $(cat "$work/screen.txt")"
  xdotool key ctrl+c
  window_shows break >/dev/null || fail "Ctrl+C does not show the break"
  xdotool key x
  ended "Ctrl+C in the window's line editor" 130
}
during_title() {  # SIGNAL
  start_game; window_drawn; kill -"$1" "$game_pid"; ended "SIG$1 during the title" 0
}
part_title_sigint() { during_title INT; }
part_title_sigterm() { during_title TERM; }
part_title_sighup() { during_title HUP; }
part_close_menu() {
  start_game; to_menu; "${window_helper[@]}" close "$wid"; ended "the close button at the menu" 0
}
# Without a window manager a switch to full screen waits in vain for one to grant it: a
# storm of 200 F11 presses, then the close button, which ends the game within 5 s (the
# switches that came meanwhile are folded into one).
part_close_after_f11_storm() {
  start_game; to_menu
  local presses
  presses=$(printf 'F11 %.0s' $(seq 200))
  # shellcheck disable=SC2086
  xdotool key --delay 2 $presses
  local closed
  closed=$(date +%s%N)
  "${window_helper[@]}" close "$wid"
  ended "the close button after 200 F11 presses" 0 5
  echo "figures: the game ended $((($(date +%s%N) - closed) / 1000000)) ms after the close button (bound 5000 ms)"
}
# Under a window manager the window is framed: the close button's message comes all the same.
part_close_framed() {
  window_setup
  start_window_manager
  start_game
  window_shows title --timeout 60 >/dev/null || fail "the title does not come to its last scene under openbox"
  "${window_helper[@]}" close "$wid"
  ended "the close button under a window manager" 0
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null
  wm_pid=
}

# While the command interpreter runs in the window, with a job of its own.
while_shell_job() {  # SIGNAL
  start_game; to_game; to_shell '\n\$ *$'
  type_line "sleep 300 &"
  for _ in $(seq 100); do
    children=$(descendants "$game_pid")
    for p in $children; do [ "$(ps -o args= -p "$p")" = "sleep 300" ] && break 2; done
    sleep 0.1
  done
  [[ " $(ps -o args= -p "${children// /,}" 2>/dev/null | tr '\n' ' ') " == *" sleep 300 "* ]] ||
    fail "the interpreter's job does not start"
  text_shows '^\$ sleep 300 &\n(\[1\] [0-9]+\n)?\$ *$' || fail "the job does not start: $(cat "$work/screen.txt")"
  kill -"$1" "$game_pid"
  ended "SIG$1 while the shell runs" 0
}
part_shell_sigint() { while_shell_job INT; }
part_shell_sigterm() { while_shell_job TERM; }
part_shell_sighup() { while_shell_job HUP; }
# Bash (whose prompt is its own) with a job in the foreground and one in the background that
# ignores the hang-up: closing the window ends them all.
part_close_shell() {
  start_game env SHELL=/bin/bash "$game"
  to_game; to_shell '$'
  local sh
  sh=$(pgrep -P "$game_pid" | head -1)
  [ "$(readlink -f /proc/"$sh"/exe)" = "$(readlink -f /bin/bash)" ] || fail "SHELL=/bin/bash does not run bash"
  type_line "(trap '' HUP; exec sleep 4245) & sleep 4246"
  # (Counted in the interpreter's session alone: other runs of this test may share the machine.)
  for _ in $(seq 50); do [ "$(pgrep -c -s "$sh" -f '^sleep 424[56]$')" = 2 ] && break; sleep 0.1; done
  [ "$(pgrep -c -s "$sh" -f '^sleep 424[56]$')" = 2 ] || fail "the interpreter's jobs do not start"
  children=$(descendants "$game_pid")
  "${window_helper[@]}" close "$wid"
  # (Ending a job that ignores the hang-up takes its grace periods, longer on a loaded machine.)
  ended "the close button while the shell runs jobs" 0 15
  # (Ended ones wait a moment for the system to reap them; they run no more.)
  local left
  left=$(ps -o pid=,stat=,args= -s "$sh" | awk '$2 !~ /^Z/')
  [ -z "$left" ] || fail "processes of the interpreter's session are left: $left"
  [ -z "$(pgrep -s "$sh" -r RSDT -f '^sleep 424[56]$')" ] || fail "the interpreter's jobs are left"
  ok "closing the window ends the interpreter and its jobs"
}
# The X server ends while the interpreter runs a job that ignores the hang-up: the program
# ends with status 1 and says why, and the job goes with it.
part_x_server_ends() {
  start_game; to_game; to_shell '\n\$ *$'
  local sh
  sh=$(pgrep -P "$game_pid" | head -1)
  type_line "(trap '' HUP; exec sleep 4247) &"
  for _ in $(seq 50); do [ "$(pgrep -c -s "$sh" -f '^sleep 4247$')" = 1 ] && break; sleep 0.1; done
  [ "$(pgrep -c -s "$sh" -f '^sleep 4247$')" = 1 ] || fail "the interpreter's job does not start"
  text_shows '^\$ \(trap .* &\n(\[1\] [0-9]+\n)?\$ *$' || fail "no prompt after the job: $(cat "$work/screen.txt")"
  children=$(descendants "$game_pid")
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  ended "the X server's end while the shell runs a job deaf to the hang-up" 1 15
  /usr/bin/python3 -c 'import json,sys; sys.exit("window system is broken" not in json.load(open(sys.argv[1]))["output"])' \
    "$work/result" || fail "the program does not say that the connection is broken: $(cat "$work/result")"
  [ -z "$(pgrep -s "$sh" -f '^sleep 4247$')" ] || fail "the job deaf to the hang-up outlives the game"
  ok "the X server's end ends the interpreter and its job"
}
# The interpreter left by its exit command, then the game's own farewell.
part_shell_exit() {
  start_game; to_game; to_shell '\n\$ *$'
  type_line exit
  for _ in $(seq 100); do [ -z "$(descendants "$game_pid")" ] && break; sleep 0.1; done
  [ -z "$(descendants "$game_pid")" ] || fail "the shell's exit command leaves processes: $(descendants "$game_pid")"
  text_shows 'Co udelas ted \? ' || fail "the play screen does not come back after exit: $(cat "$work/screen.txt")"
  type_line konec
  ended "konec after the shell's exit" 0
}

run_parts
