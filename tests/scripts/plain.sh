#!/usr/bin/env bash
# The game as plain text, as a script or a screen reader uses it: the whole walkthrough
# piped in as lines reaches the victory and ends with status 0, its output holds every
# room's first description line in order and no control byte but the newline; the end of
# the input at the title, in the menu, in a message box and in the line editor each ends
# with status 0 and a final newline; a screen unchanged between two waits is written
# once; each screen is the replay tool's text of the same screen; Ctrl+C ends with 130;
# the interpreter takes the lines up to its exit; the mode is chosen without a display and
# a terminal; the bell goes only to a terminal.
#
# usage: plain.sh BUILD_DIR SOURCE_DIR [PART]
# parts: walkthrough ends unchanged replay_text sigint shell terminal_shell automatic bell tunes
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
need_built zaldor zaldor-replay
check=(/usr/bin/python3 "$source/tests/scripts/plain_check.py")
walkthrough=$source/tests/data/walkthrough.keys

# The replay script's key lines, and the same as the lines a player types in plain mode:
# "key Enter" an empty line, "type" and "line" their text.
grep -v '^#' "$walkthrough" | grep -v '^[[:space:]]*$' >"$work/walkthrough.keys"
as_lines() {  # < REPLAY-SCRIPT
  sed -e 's/^key Enter$//' -e 's/^type //' -e 's/^line //'
}
as_lines <"$work/walkthrough.keys" >"$work/walkthrough.lines"

# Plays the lines of $1 in plain mode without a display; sets $status, output in $work/out.
# Nothing waits on the clock: the title alone would take 17 s if it did.
play() {  # LINES-FILE [OPTION...]
  local lines=$1
  shift
  timeout 12 env -u DISPLAY -u WAYLAND_DISPLAY "$game" --plain "$@" <"$lines" >"$work/out" 2>"$work/err"
  status=$?
}
# The output ends with a newline and holds no byte below 0x20 but the newline and the tab.
clean_output() {  # WHAT
  [ -s "$work/out" ] || fail "$1: nothing was written"
  [ "$(tail -c 1 "$work/out" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "$1: the output does not end with a newline"
  ! LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/out" ||
    fail "$1: a control byte was written: $(LC_ALL=C grep -n $'[\x01-\x08\x0b-\x1f\x7f]' "$work/out" | head -3 | od -c | head -5)"
  ! LC_ALL=C grep -q $'\r' "$work/out" || fail "$1: a carriage return was written"
}

part_walkthrough() {
  play "$work/walkthrough.lines"
  [ "$status" = 0 ] || fail "the walkthrough ends with status $status: $(tail -5 "$work/out") $(cat "$work/err")"
  clean_output "the walkthrough"
  grep -qx "GRATULUJI, prave jsi dojel 1.level teto textovky" "$work/out" ||
    fail "the walkthrough does not reach the victory text: $(tail -20 "$work/out")"
  grep -q "^Konec hry Kral Zaldor" "$work/out" || fail "the menu's quit after the victory is not written"
  # Every room's first description line, in the order the replay tool meets them.
  "$replay" --text-each "$work/walkthrough.keys" >"$work/grid.txt" 2>&1
  "${check[@]}" first-lines "$work/grid.txt" >"$work/rooms.txt"
  [ "$(wc -l <"$work/rooms.txt")" -ge 20 ] || fail "the replay tool shows only $(wc -l <"$work/rooms.txt") rooms"
  "${check[@]}" in-order "$work/out" "$work/rooms.txt" || fail "the rooms' first lines are not all there in order"
  ok "the walkthrough as lines: the victory, status 0, $(wc -l <"$work/rooms.txt") rooms' first lines in order," \
     "$(wc -c <"$work/out") bytes, no control byte"
}

# Each case: the lines typed, then the prompt the output ends with before its final newline.
part_ends() {
  local name input prompt
  while IFS='|' read -r name input prompt; do
    printf "$input" >"$work/in"
    play "$work/in"
    [ "$status" = 0 ] || fail "the end of the input $name: status $status"
    clean_output "the end of the input $name"
    [ "$(tail -n 1 "$work/out")" = "$prompt" ] ||
      fail "the end of the input $name: the last line is '$(tail -n 1 "$work/out")', not '$prompt'"
  done <<'CASES'
at the title||> 
in the menu|\n|> 
in a message box|\ns\note dvere\n|> 
in the line editor|\ns\n|Co udelas ted ? 
after a line without a newline|\ns\nv|Co udelas ted ? 
CASES
  grep -q "^Neco zmackni, at se hnem dal.$" <(printf '\ns\note dvere\n' | "$game" --plain 2>/dev/null) ||
    fail "the message box's own request is not written"
  ok "the end of the input at the title, the menu, a message box and the line editor: status 0, a final newline"
}

part_unchanged() {
  # An unknown key in the menu and an unknown command leave their screens as they were.
  printf '\nx\nx\ns\nabc\nabc\n' >"$work/in"
  play "$work/in"
  [ "$status" = 0 ] || fail "status $status"
  [ "$(grep -c '^HLAVNI MENU$' "$work/out")" = 1 ] || fail "the unchanged menu is written $(grep -c '^HLAVNI MENU$' "$work/out") times"
  [ "$(grep -c '^> ' "$work/out")" = 4 ] || fail "not every wait in the menu ends with its prompt: $(cat "$work/out")"
  [ "$(grep -c '^Stojis u sveho polorozpadleho domku' "$work/out")" = 1 ] ||
    fail "the unchanged play screen is written again: $(cat "$work/out")"
  [ "$(grep -c '^Co udelas ted ? ' "$work/out")" = 3 ] || fail "not every command has its prompt: $(cat "$work/out")"
  # The title's logo, drawn in sixteen passes, is said once.
  [ "$(grep -c '^Obrazek: logo' "$work/out")" = 1 ] || fail "the logo is said more than once"
  ok "a screen unchanged between two waits is written once, the prompt at each wait"
}

# The screen at the end of the first N key lines of the walkthrough, as the replay tool's
# --lines reads it, is in the plain output of the same lines.
holds_screen() {  # N WHAT
  head -n "$1" "$work/walkthrough.keys" >"$work/prefix.keys"
  "$replay" --lines "$work/prefix.keys" >"$work/screen.txt" 2>&1
  [ "$(head -n 1 "$work/screen.txt")" = "--- end: waiting for input" ] || fail "$2: the replay does not wait at the end"
  as_lines <"$work/prefix.keys" >"$work/prefix.lines"
  play "$work/prefix.lines"
  "${check[@]}" holds "$work/out" "$work/screen.txt" || fail "$2: plain mode does not write the replay tool's text"
}

part_replay_text() {
  local menu cottage box victory
  menu=$(grep -n '^type s$' "$work/walkthrough.keys" | head -1 | cut -d: -f1)
  box=$(grep -n '^line pou sirky$' "$work/walkthrough.keys" | head -1 | cut -d: -f1)
  victory=$(grep -n '^key Enter$' "$work/walkthrough.keys" | tail -1 | cut -d: -f1)
  holds_screen $((menu - 1)) "the menu"
  holds_screen "$menu" "the first room"
  holds_screen "$box" "a message box"
  holds_screen $((victory - 1)) "the victory"
  # The list of commands over the play screen, read as the replay tool reads it.
  printf 'key Enter\ntype s\nline help\n' >"$work/help.keys"
  "$replay" --lines "$work/help.keys" >"$work/screen.txt" 2>&1
  printf '\ns\nhelp\n' >"$work/help.lines"
  play "$work/help.lines"
  "${check[@]}" holds "$work/out" "$work/screen.txt" || fail "the list of commands is not the replay tool's text"
  ok "the menu, the first room, a message box, the list of commands and the victory are the replay tool's text"
}

# Waits until the file holds the text; fails after 10 s.
await() {  # FILE TEXT WHAT
  for _ in $(seq 200); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done
  fail "$3: '$2' never came: $(cat "$1")"
}

part_sigint() {
  mkfifo "$work/fifo"
  # With job control the game is a job of its own: a shell without it starts a job in the
  # background with SIGINT ignored, which the game keeps so.
  set -m
  env -u DISPLAY -u WAYLAND_DISPLAY "$game" --plain <"$work/fifo" >"$work/out" 2>"$work/err" &
  local pid=$!
  exec 7>"$work/fifo"
  printf '\n' >&7
  await "$work/out" "HLAVNI MENU" "Ctrl+C"
  cp /proc/"$pid"/maps "$work/maps"
  kill -INT "$pid"
  wait "$pid"
  local status=$?
  set +m
  exec 7>&-
  [ "$status" = 130 ] || fail "Ctrl+C in the menu: status $status, not 130"
  clean_output "Ctrl+C"
  ok "Ctrl+C (SIGINT) ends plain mode with status 130 and a final newline"
  lacks_terminal_libraries "$work/maps" "plain text"
}

part_shell() {
  printf '\ns\nshell\necho "ahoj z interpretu $((6 * 7))"\nexit\nvez sirky\nkonec\n' >"$work/in"
  SHELL=/bin/sh play "$work/in"
  [ "$status" = 0 ] || fail "status $status after the interpreter: $(cat "$work/out") $(cat "$work/err")"
  local banner said back
  banner=$(grep -n '^\*\*\*\*\*\*\* Napis EXIT' "$work/out" | cut -d: -f1)
  said=$(grep -n '^ahoj z interpretu 42$' "$work/out" | cut -d: -f1)
  back=$(grep -n '^SIRKY$' "$work/out" | cut -d: -f1)
  [ -n "$banner" ] && [ -n "$said" ] && [ -n "$back" ] && [ "$banner" -lt "$said" ] && [ "$said" -lt "$back" ] ||
    fail "the banner, the interpreter's line and the game's next command are not in order: $(cat "$work/out")"
  grep -q "^Konec hry Kral Zaldor" "$work/out" || fail "the line after the interpreter's exit did not reach the game"
  # The end of the input while the interpreter reads ends it, and then the game.
  printf '\ns\nshell\necho jeste\n' >"$work/in"
  SHELL=/bin/sh play "$work/in"
  [ "$status" = 0 ] && grep -qx "jeste" "$work/out" || fail "the end of the input in the interpreter: status $status"
  clean_output "the end of the input in the interpreter"
  # Jobs the interpreter leaves running, one of them deaf to the hang-up, end with it.
  local mark=$((300 + RANDOM % 600)).$$
  printf '\ns\nshell\nsleep %s &\nsh -c "trap \\"\\" HUP; exec sleep %s" &\nexit\nkonec\n' "$mark" "$mark" >"$work/in"
  SHELL=/bin/sh play "$work/in"
  [ "$status" = 0 ] || fail "status $status after the interpreter left jobs running"
  if pgrep -f "sleep $mark" >/dev/null; then
    pkill -f "sleep $mark"
    fail "the jobs the interpreter left running outlive it"
  fi
  ok "shell runs the interpreter on the same input and output up to its exit, then the game goes on"
}

part_terminal_shell() {
  # Typed on a terminal, the interpreter reads that terminal itself and gives it back.
  local status
  status=$(SHELL=/bin/sh env -u DISPLAY -u WAYLAND_DISPLAY "${check[@]}" terminal-shell "$game") ||
    fail "on a terminal: $status"
  [ "$status" = 0 ] || fail "on a terminal the game ends with status $status after the interpreter"
  ok "on a terminal, shell gives the terminal to the interpreter and the game goes on after its exit"
}

part_automatic() {
  printf '\n' | timeout 12 env -u DISPLAY -u WAYLAND_DISPLAY "$game" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" = 0 ] || fail "without a display and a terminal: status $status, $(cat "$work/err")"
  grep -qx "HLAVNI MENU" "$work/out" || fail "without a display and a terminal the game does not play as plain text"
  [ ! -s "$work/err" ] || fail "plain text chosen by itself says something on standard error: $(cat "$work/err")"
  ok "without a display and a terminal the game plays as plain text"
}

part_bell() {
  # "tumpa" sounds the warning tone: a bell byte to a terminal, nothing to a file.
  printf '\ns\ntumpa\n' >"$work/in"
  play "$work/in"
  [ "$status" = 0 ] || fail "status $status"
  ! LC_ALL=C grep -q $'\a' "$work/out" || fail "a bell byte was written to a file"
  local counted
  counted=$(env -u DISPLAY -u WAYLAND_DISPLAY "${check[@]}" bell "$game" --plain <"$work/in")
  [ "$counted" = "1 0" ] || fail "on a terminal: bells and status '$counted', not '1 0'"
  ok "the warning tone is a bell byte on a terminal only"
}

part_tunes() {
  # Asked for, the tunes open the sound device; a device that cannot open is said in a line.
  # Without them, or muted, nothing opens and nothing is said.
  local options
  for options in "--tunes" "" "--tunes --mute"; do
    printf '' >"$work/in"
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=no-such play "$work/in" --skip-title $options
    [ "$status" = 0 ] || fail "--plain $options: status $status"
    if [ "$options" = "--tunes" ]; then
      grep -q "no sound" "$work/err" || fail "--plain --tunes opens no sound device: '$(cat "$work/err")'"
    else
      [ ! -s "$work/err" ] || fail "--plain $options says something: $(cat "$work/err")"
    fi
  done
  ok "--tunes opens the sound device, plain mode without it opens none"
}

run_parts
