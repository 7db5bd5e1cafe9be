#!/usr/bin/env bash
# The game's exact picture in terminals that show pixels, on an X server of its own (Xvfb):
# xterm as a VT340 for sixel (asked for, and chosen by auto), kitty for its graphics protocol
# (asked for, and chosen by auto). In each the window is held, pixel for pixel, against the
# headless console's picture for the same keys: the main menu, and the play screen with the
# line editor's cursor blinking, and the break that Ctrl+C makes; once the game has ended,
# nothing of it is left in the window. A window too small for the picture shows the size
# line instead, and the picture once it is large enough.
# parts: xterm_sixel xterm_auto kitty kitty_auto xterm_too_small
#
# usage: terminal_pixels.sh BUILD_DIR SOURCE_DIR [PART]
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
. "$source/tests/scripts/lib/xserver.bash"
need_built zaldor zaldor-replay
require_x_tools "the terminals that show pixels"

helper=(/usr/bin/python3 "$source/tests/scripts/terminal_pixels.py")
cursor=144,112,151,125  # row 9, column 19: the cell after "Co udelas ted ? "

# The headless console's picture at the end of a script, as $work/NAME.ppm.
expect() {  # NAME SCRIPT-TEXT
  printf '%s\n' "$2" >"$work/$1.keys"
  "$replay" --skip-title --png "$work/$1.png" "$work/$1.keys" >/dev/null 2>"$work/$1.err"
  [ -s "$work/$1.png" ] || fail "zaldor-replay gave no picture for $1: $(cat "$work/$1.err")"
  convert "$work/$1.png" "$work/$1.ppm" || fail "cannot convert $1.png"
}

setup_done=
setup() {
  [ -n "$setup_done" ] && return
  setup_done=1
  start_xvfb
  echo "X server on $DISPLAY"
  expect menu ""
  expect menu3 $'key Down\nkey Down\nkey Down'
  expect play $'key Down\nkey Down\nkey Down\ntype s'
  expect break $'key Down\nkey Down\nkey Down\ntype s\nkey Ctrl+C'
}

# The game in the terminal, started by a shell that keeps the window open after it, with
# its status in $work/status. Sets $wid and $term_pid.
term_pid=
stop_terminal() {
  [ -n "$term_pid" ] && kill "$term_pid" 2>/dev/null
  term_pid=
}
at_exit stop_terminal
game_command() {  # MODE
  # (The terminal's own cursor hidden after the game: all that the window shows then is
  # what the game left.)
  printf '"%s" --terminal --terminal-graphics=%s --skip-title --mute; echo $? >"%s"; printf "\\033[?25l"; exec sleep 600' \
    "$game" "$1" "$work/status"
}
find_terminal() {  # TITLE
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  [ -n "$wid" ] || fail "no window titled $1 ($(cat "$work/terminal.log" 2>/dev/null))"
  xdotool windowmove --sync "$wid" 0 0
  xdotool windowfocus --sync "$wid"
}
start_xterm() {  # MODE COLUMNSxROWS
  local title="zaldor-xterm-$1"
  # Black around the picture and a black cursor, so that what is not the game is black.
  xterm -ti vt340 -bg black -fg white -cr black -b 0 -geometry "$2+0+0" -T "$title" \
    -e sh -c "$(game_command "$1")" >"$work/terminal.log" 2>&1 &
  term_pid=$!
  find_terminal "$title"
}
start_kitty() {  # MODE WIDTH HEIGHT (pixels)
  local title="zaldor-kitty-$1"
  kitty --config NONE -o background=#000000 -o foreground=#ffffff -o cursor=#000000 \
    -o window_padding_width=0 -o remember_window_size=no -o initial_window_width="$2" \
    -o initial_window_height="$3" -o font_size=10 -o enable_audio_bell=no --title "$title" \
    sh -c "$(game_command "$1")" >"$work/terminal.log" 2>&1 &
  term_pid=$!
  find_terminal "$title"
}

# The menu, the play screen with its cursor blinking, the break, and the end with nothing left.
play_through() {  # WHAT
  local what=$1 out
  out=$("${helper[@]}" match "$wid" "$work/menu.ppm" --timeout 20 --save "${ZALDOR_KEEP:-$work}/menu-seen.ppm") ||
    fail "$what: the main menu is not the headless console's: $out"
  echo "$what: the main menu: $out"
  xdotool key --delay 30 Down Down Down
  out=$("${helper[@]}" match "$wid" "$work/menu3.ppm") || fail "$what: the menu's third item is not chosen: $out"
  xdotool type --delay 30 s
  out=$("${helper[@]}" match "$wid" "$work/play.ppm" --ignore "$cursor") ||
    fail "$what: the play screen is not the headless console's: $out"
  echo "$what: the play screen: $out"
  out=$("${helper[@]}" blink "$wid" "$work/play.ppm" "$cursor") || fail "$what: $out"
  echo "$what: $out"
  xdotool key ctrl+c
  out=$("${helper[@]}" match "$wid" "$work/break.ppm") || fail "$what: Ctrl+C does not break off: $out"
  xdotool type x
  for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
  [ -s "$work/status" ] || fail "$what: the game does not end after the break"
  [ "$(cat "$work/status")" = 130 ] || fail "$what: the game ends with status $(cat "$work/status"), not 130"
  out=$("${helper[@]}" black "$wid" --timeout 5 --save "${ZALDOR_KEEP:-$work}/after.ppm") || fail "$what: after the game $out"
  ok "$what: the menu and the play screen exactly as the headless console has them, nothing left after"
  stop_terminal
}

require_xterm() {
  command -v xterm >/dev/null || fail "xterm is missing (Debian xterm; tools/build.sh test installs it)"
}
require_kitty() {
  command -v kitty >/dev/null || fail "kitty is missing (Debian kitty; tools/build.sh test installs it)"
}

part_xterm_sixel() {
  require_xterm
  setup
  start_xterm sixel 216x57  # the picture twice as large
  play_through "xterm as a VT340, sixel"
}

part_xterm_auto() {
  require_xterm
  setup
  start_xterm auto 118x44
  play_through "xterm as a VT340, auto"
}

part_kitty() {
  require_kitty
  setup
  start_kitty kitty 1000 760
  play_through "kitty, its graphics protocol"
}

part_kitty_auto() {
  require_kitty
  setup
  start_kitty auto 1400 1000  # the picture twice as large
  play_through "kitty, auto"
}

part_xterm_too_small() {
  require_xterm
  setup
  # 600 x 325 pixels: the picture needs 350 rows and, in sixel, the last row and 5 more.
  start_xterm sixel 100x25
  "${helper[@]}" lit "$wid" >/dev/null || fail "a window too small for the picture stays black: no size line"
  "${helper[@]}" match "$wid" "$work/menu.ppm" --timeout 1 >/dev/null &&
    fail "the picture shows in a window too small for it"
  xdotool windowsize --usehints --sync "$wid" 118 44
  out=$("${helper[@]}" match "$wid" "$work/menu.ppm") ||
    fail "the picture does not come once the window is large enough: $out"
  ok "a window too small shows the size line, and the picture once it has room ($out)"
  stop_terminal
}

run_parts
