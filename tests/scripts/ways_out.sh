#!/usr/bin/env bash
# Every way out of the program: the farewell (from a game and from the menu), the
# interrupt key in the line editor, the window's close button, SIGINT, SIGTERM and SIGHUP.
# Each ends the program with its status (0, the interrupt key 130), leaves no process of
# its own behind (a running command interpreter included) and leaves the terminal it was
# started from as it found it.
#
# First on the headless console (zaldor-replay), then the real program in a window under
# its own X server (Xvfb), started from a pseudo-terminal of its own so that the settings of
# the terminal it was started from can be compared before and after.
#
# usage: ways_out.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=${1:?usage: ways_out.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: ways_out.sh BUILD_DIR SOURCE_DIR}
game=$build/zaldor
replay=$build/zaldor-replay
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$replay" ] || fail "$replay is not built"

work=$(mktemp -d)
xvfb_pid=
launcher_pid=
cleanup() {
  if [ -s "$work/pid" ]; then kill -KILL "$(cat "$work/pid")" 2>/dev/null; fi
  [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- On the headless console. ------------------------------------------------------------------
headless() {  # WHAT STATUS TEXT SCRIPT: the run ends with STATUS and its last screen shows TEXT
  local what=$1 want=$2 text=$3 status
  printf '%s\n' "$4" >"$work/keys"
  "$replay" --text "$work/keys" >"$work/out" 2>&1
  status=$?
  [ "$status" = "$want" ] || fail "$what: status $status, not $want: $(tail -5 "$work/out")"
  grep -qF -- "$text" "$work/out" || fail "$what: the last screen does not show \"$text\""
  echo "ok: $what (headless, status $status)"
}
headless "the menu's quit item" 0 "Konec hry Kral Zaldor..........." $'key Enter\ntype k'
headless "konec in a game" 0 "Konec hry Kral Zaldor..........." $'key Enter\ntype s\nline vez sirky\nline konec'
headless "END in a game" 0 "Konec hry Kral Zaldor..........." $'key Enter\ntype s\nline v\nline END'
headless "Ctrl+C in the line editor" 130 "Hit any key to return to system" $'key Enter\ntype s\ntype vez\nkey Ctrl+C\ntype x'
headless "Ctrl+C shows *Break*" 130 "*Break*" $'key Enter\ntype s\nkey Ctrl+C\nkey Enter'

# --- In the window. ------------------------------------------------------------------------------
. "$source/tests/scripts/lib/xserver.bash"
require_x_tools "the window part"
[ -x "$game" ] || fail "$game is not built"
. "$source/tests/scripts/lib/window.bash"

# Starts the game with a fresh pseudo-terminal as its controlling terminal and, when the
# game has ended, writes its status and whether the terminal's settings are as they were
# before it started.
cat >"$work/launch.py" <<'EOF'
import fcntl, json, os, select, signal, sys, termios

game, pid_path, result_path = sys.argv[1:4]
master, slave = os.openpty()
before = termios.tcgetattr(slave)
pid = os.fork()
if pid == 0:
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(slave, fd)
    os.close(master)
    if slave > 2:
        os.close(slave)
    for s in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, signal.SIG_DFL)  # a background job of a script starts with SIGINT ignored
    os.execv(game, [game])
with open(pid_path + ".new", "w") as f:
    f.write(str(pid))
os.rename(pid_path + ".new", pid_path)
output = b""
status = None
while status is None:
    ready, _, _ = select.select([master], [], [], 0.05)
    if master in ready:
        try:
            output += os.read(master, 65536)
        except OSError:
            pass
    done, code = os.waitpid(pid, os.WNOHANG)
    if done:
        status = os.waitstatus_to_exitcode(code)
after = termios.tcgetattr(slave)
with open(result_path, "w") as f:
    json.dump({"status": status, "restored": before == after,
               "output": output[-400:].decode("latin-1")}, f)
EOF

start_xvfb
# The system's plain interpreter, which reads no start-up files of the user's.
export SHELL=/bin/sh PS1='$ '
unset ENV

# The headless pictures of the screens that the window must show before a key is sent.
title_pictures
headless_picture play $'key Enter\ntype s'
headless_picture break $'key Enter\ntype s\ntype vez\nkey Ctrl+C'
cursor=144,112,151,125  # the blinking cursor after "Co udelas ted ? "
banner='\*\*\*\*\*\*\* Napis EXIT pro navrat do hry Kral Zaldor \*\*\*\*\*\*'

start_game() {
  rm -f "$work/pid" "$work/result"
  /usr/bin/python3 "$work/launch.py" "$game" "$work/pid" "$work/result" &
  launcher_pid=$!
  for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.05; done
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
to_shell() {  # from the play screen to the interpreter's prompt
  type_line shell
  for _ in $(seq 100); do
    children=$(descendants "$game_pid")
    [ -n "$children" ] && break
    sleep 0.1
  done
  [ -n "$children" ] || fail "the shell command started no interpreter"
  text_shows "\\A$banner\\n\\\$ *\$" || fail "no prompt below the banner: $(cat "$work/screen.txt")"
}
# Waits for the end and holds it to the status, no process left, the window gone and the
# terminal's settings as before.
ended() {  # WHAT STATUS [SECONDS]
  local what=$1 want=$2 seconds=${3:-8} status restored left="" p
  for _ in $(seq $((seconds * 10))); do [ -s "$work/result" ] && break; sleep 0.1; done
  [ -s "$work/result" ] || fail "$what: the program has not ended after $seconds s"
  wait "$launcher_pid" 2>/dev/null
  launcher_pid=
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
  echo "ok: $what (status $status, nothing left, terminal as before)"
  children=
}

children=
start_game; to_game; type_line konec; ended "konec in the window" 0
start_game; to_menu; xdotool type k; ended "the menu's quit item in the window" 0
start_game; to_game; xdotool type --delay 20 vez
text_shows 'Co udelas ted \? vez' || fail "the line editor does not show vez: $(cat "$work/screen.txt")"
xdotool key ctrl+c
window_shows break >/dev/null || fail "Ctrl+C does not show the break"
xdotool key x
ended "Ctrl+C in the window's line editor" 130
for signal in INT TERM HUP; do
  start_game; window_drawn; kill -"$signal" "$game_pid"; ended "SIG$signal during the title" 0
done
start_game; to_menu; "${window_helper[@]}" close "$wid"; ended "the close button at the menu" 0

# While the command interpreter runs in the window, with a job of its own.
for signal in INT TERM HUP; do
  start_game; to_game; to_shell
  type_line "sleep 300 &"
  for _ in $(seq 100); do
    children=$(descendants "$game_pid")
    for p in $children; do [ "$(ps -o args= -p "$p")" = "sleep 300" ] && break 2; done
    sleep 0.1
  done
  [[ " $(ps -o args= -p "${children// /,}" 2>/dev/null | tr '\n' ' ') " == *" sleep 300 "* ]] ||
    fail "the interpreter's job does not start"
  text_shows '^\$ sleep 300 &\n(\[1\] [0-9]+\n)?\$ *$' || fail "the job does not start: $(cat "$work/screen.txt")"
  kill -"$signal" "$game_pid"
  ended "SIG$signal while the shell runs" 0
done
start_game; to_game; to_shell
"${window_helper[@]}" close "$wid"
ended "the close button while the shell runs" 0
# The interpreter left by its exit command, then the game's own farewell.
start_game; to_game; to_shell
type_line exit
for _ in $(seq 100); do [ -z "$(descendants "$game_pid")" ] && break; sleep 0.1; done
[ -z "$(descendants "$game_pid")" ] || fail "the shell's exit command leaves processes: $(descendants "$game_pid")"
text_shows 'Co udelas ted \? ' || fail "the play screen does not come back after exit: $(cat "$work/screen.txt")"
type_line konec
ended "konec after the shell's exit" 0

echo "PASS"
