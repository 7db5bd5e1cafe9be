# Sourced by the window tests after xserver.bash: the headless pictures to hold the window
# against, and the waits that make sure the window shows a known screen before a key that
# acts is sent. The sourcing script sets $wid (the game's window) and $game_pid, whose game
# is ended when the script ends, before the X server.

window_helper=(/usr/bin/python3 "$source/tests/scripts/sdl_window.py")
text_reader=(/usr/bin/python3 "$source/tests/scripts/sdl_shell.py")

# The headless console's picture at the end of a script (where it waits for input with no
# keys left), as $work/NAME.ppm.
headless_picture() {  # NAME SCRIPT-TEXT
  printf '%s\n' "$2" >"$work/$1.keys"
  rm -f "$work/$1.png"
  "$replay" --png "$work/$1.png" "$work/$1.keys" >/dev/null 2>"$work/$1.err"
  [ -s "$work/$1.png" ] || fail "zaldor-replay gave no picture for $1: $(cat "$work/$1.err")"
  convert "$work/$1.png" "$work/$1.ppm" || fail "cannot convert $1.png"
}

# The window shows the headless picture NAME (within the timeout, 10 s unless given).
window_shows() {  # NAME [options for sdl_window.py match]
  local name=$1
  shift
  "${window_helper[@]}" match "$wid" "$work/$name.ppm" --save "$work/$name-window.ppm" "$@"
}

# The window's text, read from its pixels, matches REGEX (within the timeout, 10 s unless
# given); the text read last is in $work/screen.txt.
text_shows() {  # REGEX [TIMEOUT]
  "${text_reader[@]}" wait "$wid" "$1" --timeout "${2:-10}" >"$work/screen.txt"
}

# The first window titled Kral Zaldor, as $wid.
find_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kral Zaldor$' | head -1)
  [ -n "$wid" ]
}

# The window shows more than black: the program draws, its signal handlers are in place.
window_drawn() {
  "${window_helper[@]}" drawn "$wid" 20 || fail "the window stays black"
}

# From the start of the game to its main menu. The title ends its pauses at any key and
# keeps the key for the next screen, so Enter is pressed once, when the title's last scene
# waits for it; the menu then comes with no key left over.
title_pictures() {
  headless_picture title ""
  headless_picture menu "key Enter"
}
to_menu() {
  window_shows title --timeout 60 >/dev/null || fail "the title does not come to its last scene"
  xdotool key Return
  window_shows menu --timeout 10 >/dev/null || fail "the menu does not come"
}

cpu_ms() {  # PID: CPU time of all its threads so far, in milliseconds
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns / 1000000}'
}

# Ends a game that still runs when a test stops early, before its X server goes: SIGTERM,
# which ends the interpreter's session too, then SIGKILL after 5 s.
game_pid=
stop_left_game() {
  [ -n "$game_pid" ] || return 0
  kill "$game_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$game_pid" 2>/dev/null
  game_pid=
}
at_exit stop_left_game

end_status() {  # SECONDS: waits that long for the game ($game_pid) to end; sets $status
  for _ in $(seq $(($1 * 10))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    status="still running after $1 s"
    return
  fi
  wait "$game_pid"
  status=$?
  game_pid=
}
