#!/usr/bin/env bash
# The game's command line as a player uses it: --help, -h and --version print and end,
# a bad option is named in one line with status 2 before anything opens, --skip-title
# starts at the main menu; in a real window (its own Xvfb) --skip-title, --mute,
# --scale=integer and --fullscreen, each held against the headless console's picture, and
# the window's icon.
#
# usage: options.sh BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
need_built zaldor zaldor-replay
helper=(/usr/bin/python3 "$source/tests/scripts/window_options.py")

# Runs the game without a display or terminal, so that nothing could start even if the
# options were ignored; sets $status, $out and $err.
run() {
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$game" "$@" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# --- Help and version. --------------------------------------------------------------------
run --help
[ "$status" = 0 ] && [ -z "$err" ] || fail "--help: status $status, standard error '$err'"
for option in --window --terminal --terminal-graphics=MODE --fullscreen --scale=MODE --mute \
              --skip-title --language=CODE --help --version; do
  [[ $out == *"$option"* ]] || fail "--help does not name $option"
done
help=$out
run -h
[ "$status" = 0 ] && [ "$out" = "$help" ] || fail "-h does not print what --help prints (status $status)"
echo "ok: --help and -h print the usage with every option, status 0"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "the build names no project version"
run --version
[ "$status" = 0 ] && [ "$out" = "Kral Zaldor $version" ] && [ -z "$err" ] ||
  fail "--version: status $status, '$out' rather than 'Kral Zaldor $version'"
echo "ok: --version prints '$out'"

# --- Answers that cannot be written: status 1 with a message, not a success that printed
# nothing.
while IFS='@' read -r option redirect said; do
  eval "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY \"\$game\" $option $redirect" </dev/null 2>"$work/err"
  status=$?
  [ "$status" = 1 ] && [ "$(cat "$work/err")" = "zaldor: cannot write the output: $said" ] ||
    fail "$option $redirect: status $status, standard error '$(cat "$work/err")'"
done <<'CASES'
--help@>/dev/full@No space left on device
--version@>/dev/full@No space left on device
-h@>&-@standard output is closed
--version@>&-@standard output is closed
CASES
echo "ok: --help and --version that cannot be written end with status 1 and say why"

# --- Outside text in a message is shown, never sent: escape bytes, C1 controls, bytes that
# are not UTF-8, in arguments and in the environment.
while IFS='@' read -r command shown; do
  eval "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY $command" </dev/null >/dev/null 2>"$work/err"
  grep -qF -- "$shown" "$work/err" || fail "$command: '$shown' is not in '$(cat "$work/err")'"
  ! LC_ALL=C grep -q '[^[:print:]]' <(tr -d '\n' <"$work/err") ||
    fail "$command: a byte that is not printable reaches standard error: $(od -c "$work/err")"
done <<'CASES'
"$game" $'--\e]0;PWNED\a'@'--\x1b]0;PWNED\x07'
"$game" $'--x\x9b2J'@'--x\x9b2J'
"$game" $'\xff\xfe'@'\xff\xfe'
"$game" --scale=$'\e[2J\xc2\x9b'@'\x1b[2J\xc2\x9b'
DISPLAY=$'\e]0;X\a:99' "$game" --window --mute@display \x1b]0;X\x07:99
CASES
echo "ok: escape bytes in arguments and the environment are shown escaped"

# --- Mistakes: one line naming it, pointing to --help, status 2, nothing on standard output.
while IFS='|' read -r arguments named; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" = 2 ] || fail "'$arguments': status $status, not 2"
  [ -z "$out" ] || fail "'$arguments' prints on standard output: $out"
  [ "$(wc -l <"$work/err")" = 1 ] && [[ $err == *"$named"* && $err == *"--help"* ]] ||
    fail "'$arguments': standard error is not one line naming $named: $err"
done <<'CASES'
--bogus|'--bogus'
--fullscreen --bogus|'--bogus'
-x|'-x'
--scale|--scale
--scale=big|'big'
--terminal-graphics=ascii|'ascii'
--mute=1|--mute
--window --terminal|--terminal
extra|'extra'
--language|cs (cestina), en (English)
--language=de|no language 'de' for --language; there are cs (cestina), en (English)
--language=EN|'EN'
CASES
echo "ok: bad options and values are named in one line with status 2"

# --- The front end named: the window without a display cannot play, whatever else is there.
run --window --mute
[ "$status" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && [[ $err == *display* ]] ||
  fail "--window without a display: status $status, standard error '$err'"
echo "ok: --window without a display says so in one line, status 1"

# --- Straight to the menu, on the headless console. ---------------------------------------
"$replay" --skip-title --text - </dev/null >"$work/menu.txt" 2>&1
status=$?
[ "$status" = 3 ] && grep -q "START HRY" "$work/menu.txt" ||
  fail "with --skip-title the first wait is not the main menu (status $status): $(cat "$work/menu.txt")"
"$replay" --text - </dev/null >"$work/title.txt" 2>&1
grep -q "START HRY" "$work/title.txt" && fail "without --skip-title the first wait is already the menu"
echo "ok: --skip-title waits first at the main menu, the title is played without it"

# --- In a window. ---------------------------------------------------------------------------
. "$source/tests/scripts/lib/xserver.bash"
. "$source/tests/scripts/lib/window.bash"
require_x_tools "the window options"
start_xvfb
echo "X server on $DISPLAY"

headless_picture castle ""
printf '' >"$work/menu.keys"
"$replay" --skip-title --png "$work/menu.png" "$work/menu.keys" >/dev/null 2>&1
convert "$work/menu.png" "$work/menu.ppm" || fail "no headless picture of the menu"

start_game() {  # OPTIONS...: starts the game, sets $game_pid and $wid
  "$game" "$@" >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window || fail "no window for $*: $(cat "$work/game.err")"
}
stop_game() {
  kill "$game_pid" 2>/dev/null
  end_status 5
}

# Without a sound device the game says so (and --mute, below, has nothing to say). The
# title would wait for a key before the menu: a menu without one is the skipped title.
# The driver's name comes back in the message, escaped.
SDL_AUDIODRIVER=$'no-such\e]0;X\a' start_game --skip-title
window_shows menu --timeout 20 ||
  fail "with --skip-title the window does not show the main menu without a key"
grep -q "no sound" "$work/game.err" || fail "without a sound device nothing is said: $(cat "$work/game.err")"
grep -qF 'no-such\x1b]0;X\x07' "$work/game.err" && ! LC_ALL=C grep -q '[^[:print:]]' <(tr -d '\n' <"$work/game.err") ||
  fail "the sound driver's name is not shown escaped: $(od -c "$work/game.err")"
echo "ok: --skip-title shows the main menu without the title"
# The window's icon is the one drawn from the castle front at build time.
convert "$build/icons/hicolor/64x64/apps/zaldor.png" "$work/icon.ppm" || fail "no 64px icon in the build"
"${helper[@]}" icon "$wid" "$work/icon.ppm" || fail "the window does not carry the game's icon"
echo "ok: the window carries the game's icon"
stop_game

# Full screen is the window manager's to give: a small one runs for this part.
start_window_manager
SDL_AUDIODRIVER=no-such-driver start_game --skip-title --mute --fullscreen
window_shows menu --size 1600x1200 --timeout 10 || fail "--fullscreen: the menu is not on the whole screen"
[ ! -s "$work/game.err" ] || fail "--mute still tries a sound device: $(cat "$work/game.err")"
echo "ok: --mute opens no sound device"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
xdotool key F11
window_shows menu --size 1280x960 --timeout 10 || fail "F11 does not leave the full screen that --fullscreen started"
echo "ok: --fullscreen starts on the whole screen, F11 leaves it"
stop_game
kill "$wm_pid"
wait "$wm_pid" 2>/dev/null
wm_pid=

# The castle front (640 x 480) in whole multiples: every window pixel a copy of a mode
# pixel, centred, black around. In 1500 x 1000, twice (the fit would be 1333 x 1000); in
# 1000 x 700, once.
start_game --window --scale=integer
xdotool windowmove --sync "$wid" 0 0  # a capture needs all of the window on the screen
"${helper[@]}" match "$wid" "$work/castle.ppm" 0,0,1280,960 --timeout 60 >/dev/null ||
  fail "--scale=integer: the castle front does not fill the window of 1280 x 960"
for size in "1500 1000 110,20,1280,960" "1000 700 180,110,640,480"; do
  set -- $size
  xdotool windowsize --sync "$wid" "$1" "$2"
  "${helper[@]}" match "$wid" "$work/castle.ppm" "$3" --timeout 5 ||
    fail "--scale=integer: the picture is not at $3 in a window of $1 x $2"
done
echo "ok: --scale=integer shows whole multiples, black around"
stop_game

echo "PASS"
