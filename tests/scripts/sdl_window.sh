#!/usr/bin/env bash
# The game in a real window. Starts its own X server (Xvfb) on a free display, runs the
# real program there, types keys into its window with xdotool and holds every capture of
# the window against the headless console's picture for the same keys (zaldor-replay).
# Also: the blinking cursor of the line editor, black bars in a window that is not 4:3,
# idle CPU while the program waits, F11 and Alt+Enter with no window manager (the picture
# never clipped) and under openbox (full screen and back, the picture whole each time), and
# the message without a display, and the opening tune's second copy right behind the first,
# as the sound device plays it. (The ways out of the window are ways_out.sh's.) Each part
# starts the game anew, on an X server of its own:
# parts: no_display title title_tune menu line_editor shell openbox keeping
#
# usage: sdl_window.sh BUILD_DIR SOURCE_DIR [PART]
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
. "$source/tests/scripts/lib/xserver.bash"
require_x_tools "the window test"
need_built zaldor zaldor-replay
. "$source/tests/scripts/lib/window.bash"

# --- Without a display: one line on standard error, status 1. --------------------------
# The window asked for by name: left to choose, the game plays as plain text there.
part_no_display() {
  local status
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$game" --window </dev/null >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "without a display the status is $status, not 1"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -qi display "$work/err" ||
    fail "without a display standard error is not one line about the display: $(cat "$work/err")"
  echo "no display: $(cat "$work/err")"
  if [ ! -e /tmp/.X11-unix/X9999 ]; then
    timeout 20 env -u WAYLAND_DISPLAY DISPLAY=:9999 "$game" --window </dev/null >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] ||
      fail "with a display that cannot be reached: status $status, $(cat "$work/err")"
  fi
}

expect() { headless_picture "$@"; }  # NAME SCRIPT-TEXT
# The headless picture at the first wait after SECONDS virtual seconds of the start.
expect_at() {  # NAME SECONDS
  printf 'wait %s\nkey Escape\n' "$2" >"$work/$1.keys"
  rm -rf "$work/$1.d"
  mkdir -p "$work/$1.d"
  "$replay" --png-each "$work/$1.d" "$work/$1.keys" >/dev/null 2>&1
  [ -s "$work/$1.d/0001.png" ] || return 1
  convert "$work/$1.d/0001.png" "$work/$1.ppm"
}
match() {  # NAME WHAT [options for sdl_window.py match]
  local name=$1 what=$2
  shift 2
  window_shows "$name" "$@" ||
    fail "the window does not show the headless picture: $what"
  echo "ok: $what"
}
idle() {  # WHAT: CPU over 5 s while the program waits, at most 2 % of one core
  local before after
  before=$(cpu_ms "$game_pid")
  sleep 5
  after=$(cpu_ms "$game_pid")
  local used=$((after - before))
  echo "idle CPU while $1: $used ms in 5 s ($(awk -v u="$used" 'BEGIN {printf "%.2f", u / 50}') %)"
  [ "$used" -lt 100 ] || fail "the program uses $used ms of CPU in 5 s while $1"
}
# CPU and wake-ups (voluntary context switches of all threads) over 10 s while the program
# waits, held to twice the target; the audio device's thread is shown apart too.
thread_switches() {  # PID PATTERN: voluntary switches of its threads whose names match
  local t total=0 n
  for t in /proc/"$1"/task/*; do
    grep -qE "$2" "$t/comm" 2>/dev/null || continue
    n=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null)
    total=$((total + ${n:-0}))
  done
  echo "$total"
}
figures() {  # WHAT CPU-TARGET-PERCENT WAKEUP-TARGET
  local cpu0 all0 audio0 cpu1 all1 audio1
  cpu0=$(cpu_ms "$game_pid"); all0=$(thread_switches "$game_pid" .); audio0=$(thread_switches "$game_pid" '^SDLAudio')
  sleep 10
  cpu1=$(cpu_ms "$game_pid"); all1=$(thread_switches "$game_pid" .); audio1=$(thread_switches "$game_pid" '^SDLAudio')
  local cpu=$((cpu1 - cpu0)) all=$(((all1 - all0) / 10)) audio=$(((audio1 - audio0) / 10))
  echo "figures, $1: CPU $(awk -v c="$cpu" 'BEGIN {printf "%.2f", c / 100}') % (target $2 %)," \
    "wake-ups $all/s, of which the audio device $audio/s (target $3/s)"
  awk -v c="$cpu" -v t="$2" 'BEGIN {exit !(c / 100 <= 2 * t)}' ||
    fail "$1: $cpu ms of CPU in 10 s, more than twice the target of $2 %"
  [ "$all" -le $((2 * $3)) ] ||
    fail "$1: the program's threads wake $all times a second, more than twice the target of $3"
}
# Key-to-screen latency: 20 presses at random phase (KEYS in turn), each timed from the
# press to the first change of REGION (mode pixels of a 640 x 350 mode, or all).
latency() {  # WHAT KEYS REGION
  /usr/bin/python3 "$source/tests/scripts/window_timing.py" latency "$wid" "$2" 640x350 "$3" --count 20 \
    >"$work/latency.txt" || fail "$1: $(tail -1 "$work/latency.txt")"
  local summary median p90
  summary=$(tail -1 "$work/latency.txt")
  median=$(echo "$summary" | awk '{print $2}')
  p90=$(echo "$summary" | awk '{print $4}')
  echo "figures, $1: key to screen $summary ms (target median 16.7, p90 25)"
  awk -v m="$median" -v p="$p90" 'BEGIN {exit !(m <= 33.4 && p <= 50)}' ||
    fail "$1: key to screen median $median ms, p90 $p90 ms: more than twice the target"
}
start_game() {
  "$game" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window || fail "no window titled Kral Zaldor: $(cat "$work/game.err")"
}
type_line() { xdotool type --delay 20 "$1"; xdotool key Return; }
cursor=144,112,151,125  # row 9, column 19: the cell after "Co udelas ted ? "

# --- The X server and the headless pictures, once for all the parts in the window. -------
window_ready=
window_setup() {
  [ -n "$window_ready" ] && return
  window_ready=1
  start_xvfb
  # The system's plain interpreter for "shell", which reads no start-up files of the user's.
  export SHELL=/bin/sh PS1='$ '
  unset ENV
  echo "X server on $DISPLAY"
  local menu3=$'key Enter\nkey Down\nkey Down\nkey Down' typed
  expect title ""
  expect menu "key Enter"
  expect menu3 "$menu3"
  expect play "$menu3"$'\ntype s'
  expect turn "$menu3"$'\ntype s\nline VEZ SIRKY'
  # The command line part typed, one more letter each time the window has been toggled.
  for typed in "VEZ S" "VEZ SI" "VEZ SIR" "VEZ SIRK"; do
    expect "typed-${typed// /_}" "$menu3"$'\ntype s\ntype '"$typed"
  done
}

# A fresh game to the main menu with its third item chosen, the window at the desktop's
# corner (a capture needs all of the window on the screen).
to_third_item() {
  window_setup
  start_game
  xdotool windowmove --sync "$wid" 0 0
  xdotool windowfocus --sync "$wid"
  to_menu
  xdotool key --delay 1 Down Down Down
  window_shows menu3 >/dev/null || fail "the menu's third item is not chosen"
}
# ... and on to the play screen's command line.
to_command_line() {
  to_third_item
  xdotool type --delay 20 s
  window_shows play --ignore "$cursor" >/dev/null || fail "the play screen does not come"
}

# --- From the start to the title's last scene. ---------------------------------------------
part_title() {
  window_setup
  # The last credit screen (320 x 200): the latest picture in that mode.
  credits_found=
  for t in $(seq 1 60); do
    expect_at "at$t" "$t" || continue
    if [ "$(head -c 20 "$work/at$t.ppm" | sed -n 2p)" = "320 200" ]; then
      cp "$work/at$t.ppm" "$work/credits.ppm"
      credits_found=$t
    elif [ -n "$credits_found" ]; then
      break
    fi
  done
  [ -n "$credits_found" ] || fail "zaldor-replay shows no 320 x 200 picture in the first minute"
  # The logo's first pass, shown from the start for 0.145 s.
  expect_at logo 0.05 || fail "zaldor-replay shows no picture at 0.05 s"
  "${window_helper[@]}" first-frame - 30 "$work/watching" "$work/logo.ppm" >"$work/first" 2>"$work/first.err" &
  local watcher launched geometry rss
  watcher=$!
  for _ in $(seq 100); do [ -e "$work/watching" ] && break; sleep 0.1; done
  [ -e "$work/watching" ] || fail "the first frame's watcher does not start"
  launched=$(date +%s%N)
  start_game
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = 1280x960 ] || fail "the window opens at $geometry, not 1280x960 on a 1600 x 1200 desktop"
  wait "$watcher"
  case $? in
    0) echo "ok: the first picture is the logo's first pass, whole" ;;
    2) fail "the first picture is not the logo's first pass: $(cat "$work/first.err")" ;;
    *) fail "the window stays black" ;;
  esac
  echo "start-up to first frame: $(awk -v a="$launched" -v b="$(cat "$work/first")" 'BEGIN {printf "%.3f", (b - a) / 1e9}') s"

  match credits "the last credit screen (320 x 200)" --timeout 60
  match title "the final title scene waiting for a key (640 x 480)" --timeout 60
  cp /proc/"$game_pid"/maps "$work/maps"
  lacks_terminal_libraries "$work/maps" "the window"
  rss=$(awk '/VmRSS/ {print $2}' /proc/"$game_pid"/status)
  echo "resident memory at the first screen that waits for a key: $((rss / 1024)) MiB"
  idle "the title waits for a key"
  stop_left_game
}

# --- The opening tune twice, back to back, as the sound device plays it. ---------------------
# The logo is drawn over the first copy and the second is queued while the first still
# sounds: the silence between them is the last note's own, as long as after the tune's other
# quarter notes (its 6th to 8th; the headless sound log has the same). SDL's disk driver
# writes what the device plays to a file, at the device's own pace.
part_title_tune() {
  window_setup
  printf 'wait 8\nkey Escape\n' >"$work/tune.keys"
  "$replay" --sound "$work/tune.sound" "$work/tune.keys" >/dev/null 2>&1
  awk '$2 == "silence" && ++n >= 6 && n <= 9 {print $3}' "$work/tune.sound" | sort -u | wc -l | grep -qx 1 &&
    awk 'NR == 19 {exit !($2 == "tone" && $3 == 1047)}' "$work/tune.sound" ||
    fail "the headless sound log does not have the opening tune twice, back to back: $(head -20 "$work/tune.sound")"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/tune.raw" "$game" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window || fail "no window titled Kral Zaldor: $(cat "$work/game.err")"
  # The two copies last 5 s: 6 s of samples (48000 a second) hold them.
  local size=$((6 * 48000 * 4)) gap quarter
  for _ in $(seq 300); do [ "$(stat -c %s "$work/tune.raw" 2>/dev/null || echo 0)" -ge "$size" ] && break; sleep 0.1; done
  [ "$(stat -c %s "$work/tune.raw" 2>/dev/null || echo 0)" -ge "$size" ] || fail "the sound device wrote less than 6 s in 30 s"
  stop_left_game
  /usr/bin/python3 "$source/tests/scripts/tune_gaps.py" "$work/tune.raw" >"$work/tune.gaps" || fail "cannot read the recording"
  [ "$(wc -l <"$work/tune.gaps")" -ge 10 ] || fail "the recording has fewer than 10 tones: $(cat "$work/tune.gaps")"
  gap=$(awk 'NR == 9 {print $2}' "$work/tune.gaps")
  quarter=$(awk 'NR == 8 {print $2}' "$work/tune.gaps")
  echo "figures: silence between the two copies of the opening tune: $gap samples; after its other quarter notes: $(awk 'NR >= 6 && NR <= 8 {printf "%s ", $2}' "$work/tune.gaps")"
  awk 'NR >= 6 && NR <= 9 {if ($2 < min || NR == 6) min = $2; if ($2 > max) max = $2} END {exit !(max - min <= 2)}' "$work/tune.gaps" ||
    fail "the second copy of the opening tune comes $((gap - quarter)) samples late (the silences: $(head -12 "$work/tune.gaps" | awk '{print $2}' | tr '\n' ' '))"
  ok "the opening tune's second copy follows the first back to back in the window"
}

# --- The main menu. -------------------------------------------------------------------------
part_menu() {
  window_setup
  start_game
  window_shows title --timeout 60 >/dev/null || fail "the title does not come to its last scene"
  xdotool windowfocus --sync "$wid"
  xdotool key --window "$wid" Return 2>/dev/null || xdotool key Return
  match menu "the main menu (640 x 350)"
  xdotool key --delay 1 Down Down Down
  match menu3 "three Downs typed at once, none lost"
  idle "the menu polls for a key"
  figures "main menu, idle" 0.3 20
  latency "main menu" Down,Up 184,120,391,200  # the items
  match menu3 "the menu after Down and Up twenty times"

  xdotool windowmove --sync "$wid" 0 0  # a capture needs all of the window on the screen
  xdotool windowsize --sync "$wid" 1500 1000
  match menu3 "the menu in a window that is not 4:3, black bars left and right" --timeout 5
  stop_left_game
}

# --- The line editor, and the full screen keys without a window manager. --------------------
part_line_editor() {
  to_third_item
  xdotool type --delay 20 s
  match play "the play screen waiting for a command" --ignore "$cursor"
  "${window_helper[@]}" blink "$wid" "$work/play.ppm" "$cursor" 255,255,255 ||
    fail "no blinking cursor in the line editor"
  echo "ok: the line editor's cursor blinks"
  idle "the line editor waits"
  figures "command line (blinking cursor)" 0.3 20
  # A letter typed and taken back, read above the cursor's underline (and the row that its
  # smoothed edge reaches).
  latency "command line" a,BackSpace 144,112,151,122
  match play "the play screen after a letter typed and taken back" --ignore "$cursor"

  # F11 and Alt+Enter belong to the window and never reach the program: an Enter among
  # them would end the line. Without a window manager nothing grants full screen and the
  # window keeps its size, while SDL takes it to be the screen's: the picture fits the
  # window's real size all the same, never clipped. After each toggle a letter of the
  # command is typed: the picture that shows it was drawn after the toggle.
  xdotool type --delay 20 "VEZ"
  text_shows 'Co udelas ted \? VEZ' || fail "the line editor does not show VEZ: $(cat "$work/screen.txt")"
  local after=(" S" I R K) toggles=(F11 F11 alt+Return alt+Return) typed=VEZ i at
  for i in 0 1 2 3; do
    xdotool key "${toggles[$i]}"
    xdotool type --delay 20 "${after[$i]}"
    typed+=${after[$i]}
    at=$((144 + 8 * ${#typed}))
    match "typed-${typed// /_}" "$typed after ${toggles[$i]} with no window manager: the picture whole in the window" \
      --ignore "$at,112,$((at + 7)),125" --size 1280x960
  done
  xdotool type --delay 20 "Y"
  xdotool key Return
  xdotool windowsize --sync "$wid" 1400 1050
  match turn "the next turn after VEZ SIRKY, in a window of 1400 x 1050" --ignore "$cursor" --timeout 5
  stop_left_game
}

# --- The command interpreter's prompt (the system's plain one, prompt "$ "). ----------------
part_shell() {
  to_command_line
  type_line shell
  text_shows '\A\*+ Napis EXIT pro navrat do hry Kral Zaldor \*+\n\$ *$' ||
    fail "no prompt below the banner: $(cat "$work/screen.txt")"
  figures "shell prompt" 0.5 20
  latency "shell prompt" a,BackSpace 16,14,23,22
  type_line exit
  text_shows 'Co udelas ted \? ' || fail "the play screen does not come back after exit: $(cat "$work/screen.txt")"
  stop_left_game
}

# --- Saving, restoring and undoing, a crash and --continue. ----------------------------------
title_is() {  # TITLE [prefix]: the window's title (or its start) within 10 s
  local got
  for _ in $(seq 100); do
    got=$(xdotool getwindowname "$wid" 2>/dev/null)
    [ "$got" = "$1" ] && return 0
    [ -n "${2:-}" ] && [ "${got#"$1"}" != "$got" ] && return 0
    sleep 0.1
  done
  fail "the window's title is '$got', not '$1'"
}
part_keeping() {
  window_setup
  local base=$'key Enter\ntype s\nline vez sirky' transcript=$work/transcript.txt
  expect k_matches "$base"
  expect k_walked "$base"$'\nline v'
  expect k_window "$base"$'\nline ote okno'
  expect k_grave "$base"$'\nline ote okno\nkey Enter'
  expect k_after "$base"$'\nline ote okno\nkey Enter\nkey Enter'
  "$game" --skip-title --transcript="$transcript" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window || fail "no window titled Kral Zaldor: $(cat "$work/game.err")"
  xdotool windowmove --sync "$wid" 0 0
  xdotool windowfocus --sync "$wid"
  match menu "the menu, the game started at it"
  xdotool type --delay 20 s
  match play "a new game's first command line" --ignore "$cursor"
  type_line "vez sirky"
  match k_matches "the matches taken" --ignore "$cursor"
  xdotool key F2
  title_is "Kral Zaldor - Saved after 1 command"
  echo "ok: F2 saved, said in the title"
  type_line v
  match k_walked "a walk to the crossroads" --ignore "$cursor"
  title_is "Kral Zaldor"  # what was said stands until the next command
  xdotool key F3
  match k_matches "F3: the cottage and SIRKY back" --ignore "$cursor"
  title_is "Kral Zaldor - Restored after 1 command"
  type_line "ote okno"
  match k_window "the window breaks" --ignore "$cursor"
  xdotool key Return
  match k_grave "the gravestone"
  xdotool key Return
  match k_after "the menu after the death"
  xdotool key F4
  match k_matches "F4 in the menu: the cottage with SIRKY again" --ignore "$cursor"
  title_is "Kral Zaldor - Undone: back before the last command"
  type_line v
  match k_walked "a walk again" --ignore "$cursor"
  # A crash or a power cut: not a word to the game, nothing given back.
  kill -KILL "$game_pid"
  end_status 10
  [ "$status" = 137 ] || fail "the killed game's status is $status"
  "$game" --continue >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  # Its title may already say "Continued". Right after a client was killed the X server may
  # refuse a connection for a moment: the search is made again then.
  wid=
  for _ in $(seq 20); do
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kral Zaldor' 2>>"$work/search.err" | head -1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || fail "no window after --continue: $(cat "$work/game.err" "$work/search.err")"
  [ -s "$work/search.err" ] && echo "the window was searched again after: $(sort -u "$work/search.err" | tr '\n' ' ')"
  xdotool windowmove --sync "$wid" 0 0
  match k_walked "--continue after the crash: the same room and items" --ignore "$cursor" --timeout 20
  title_is "Kral Zaldor - Continued"
  # A saved game cut short: a word in the title and on standard error, the game as it was.
  local saved=$XDG_STATE_HOME/zaldor/save.txt
  head -c -5 "$saved" >"$work/cut.txt" && cp "$work/cut.txt" "$saved"
  xdotool key F3
  title_is "Kral Zaldor - Not restored: the saved game is cut short" prefix
  match k_walked "a saved game cut short: the game as it was" --ignore "$cursor"
  cmp -s "$saved" "$work/cut.txt" || fail "the saved game cut short was changed"
  kill -TERM "$game_pid"
  end_status 10
  [ "$status" = 0 ] || fail "the continued game ends with status $status: $(cat "$work/game.err")"
  grep -q "^zaldor: not restored: $saved is cut short ([0-9]* of [0-9]* bytes)\$" "$work/game.err" ||
    fail "standard error does not say why the game was not restored: $(cat "$work/game.err")"
  echo "ok: a saved game cut short changed nothing and was said in the title and on standard error"
  grep -q '^Co udelas ted ? ote okno$' "$transcript" && grep -q '^\[Undone: back before the last command\]$' "$transcript" ||
    fail "the transcript lacks the game: $(cat "$transcript")"
  echo "ok: the transcript holds the commands and what the keeping said"
}

# --- Under a window manager (openbox), full screen is granted and taken back. ------------
part_openbox() {
  window_setup
  start_window_manager
  start_game
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  match title "the title's last scene in a framed window of 1280 x 960" --size 1280x960 --timeout 60
  local toggle
  for toggle in F11 alt+Return; do
    xdotool key "$toggle"
    match title "$toggle under openbox: full screen, the picture whole" --size 1600x1200
    xdotool key "$toggle"
    match title "$toggle again under openbox: the window of 1280 x 960 again, the picture whole" --size 1280x960
  done
  stop_left_game
  kill "$wm_pid"
  wait "$wm_pid" 2>/dev/null
  wm_pid=
}

run_parts
