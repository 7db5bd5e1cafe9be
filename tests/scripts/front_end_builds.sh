#!/usr/bin/env bash
# Each front end builds without the other. Configured without the window (ZALDOR_WITH_WINDOW
# =OFF) the game links no X11 and none of the window's code, plays in the terminal and builds
# and passes the terminal's tests; configured without the terminal, it links neither
# libchafa nor libtermkey and plays in the window. Asked for the front end that was left
# out, the game says that it was not built in, with the status of a game that cannot play.
# Each configuration is built without optimisation: what counts is what it links.
#
# usage: front_end_builds.sh BUILD_DIR SOURCE_DIR [PART]
# parts: terminal_only window_only
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
need_built zaldor-replay

needed() { objdump -p "$1" | awk '/NEEDED/ {print $2}'; }

# Configures the source without the front end OPTION names and builds TARGETS in
# $work/NAME; fails when a target of the left-out front end is still there.
build_without() {  # NAME OPTION LEFT-OUT-TARGET TARGETS...
  local name=$1 option=$2 left_out=$3 dir=$work/$1
  shift 3
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=None -D"$option"=OFF -DZALDOR_WITH_BENCHMARKS=OFF \
    >"$work/$name.log" 2>&1 || fail "$option=OFF does not configure: $(tail -5 "$work/$name.log")"
  cmake --build "$dir" --target help 2>/dev/null | grep -qx "\.\.\. $left_out" &&
    fail "$option=OFF still makes $left_out"
  cmake --build "$dir" -j4 --target "$@" >>"$work/$name.log" 2>&1 ||
    fail "$option=OFF does not build $*: $(grep -m5 -E 'error|undefined' "$work/$name.log")"
}

# The game of the build in DIR names FRONT-END (--window or --terminal) as not built in:
# one line, status 1 as for any front end that cannot play.
says_not_built() {  # DIR FRONT-END
  timeout 20 "$1/zaldor" "$2" </dev/null >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q "was not built into this program" "$work/err" ||
    fail "$2 in a build without it: status $status, standard error '$(cat "$work/err")'"
}

part_terminal_only() {
  local dir=$work/terminal-only
  build_without terminal-only ZALDOR_WITH_WINDOW zaldor_window zaldor zaldor-replay terminal_tests
  needed "$dir/zaldor" | grep -E '^lib(X|xcb)' &&
    fail "without the window the game still needs X11: $(needed "$dir/zaldor" | tr '\n' ' ')"
  ok "without the window: the game needs no X11 library"
  "$dir/zaldor" --help >"$work/help" 2>&1 && grep -q '^Usage: zaldor' "$work/help" ||
    fail "without the window, zaldor --help does not print the usage: $(cat "$work/help")"
  says_not_built "$dir" --window
  local tests
  tests=$(ctest --test-dir "$dir" -N)
  grep -q 'script\.terminal\.' <<<"$tests" || fail "without the window ctest has no terminal test"
  grep -E 'script\.(sdl_window|sdl_shell)' <<<"$tests" && fail "without the window ctest runs window tests"
  ok "without the window: --help, --window not built in, the terminal's test in ctest and no window's"
  "$dir/tests/terminal_tests" --gtest_brief=1 >"$work/terminal_tests.out" 2>&1 ||
    fail "without the window the terminal's tests fail: $(tail -20 "$work/terminal_tests.out")"
  ok "without the window the terminal's tests pass"
  # Plain zaldor with no display: where the window would be tried first, the terminal plays.
  bash "$source/tests/scripts/terminal.sh" "$dir" "$source" no_display >"$work/terminal.out" 2>&1 ||
    fail "without the window the game does not play in the terminal: $(tail -5 "$work/terminal.out")"
  ok "without the window the game plays in the terminal"
}

part_window_only() {
  local dir=$work/window-only
  build_without window-only ZALDOR_WITH_TERMINAL zaldor_terminal zaldor window_tests
  needed "$dir/zaldor" | grep -E '^lib(chafa|termkey)' &&
    fail "without the terminal the game still needs its libraries: $(needed "$dir/zaldor" | tr '\n' ' ')"
  ok "without the terminal: the game needs neither libchafa nor libtermkey"
  says_not_built "$dir" --terminal
  "$dir/tests/window_tests" --gtest_brief=1 >"$work/window_tests.out" 2>&1 ||
    fail "without the terminal the window's tests fail: $(tail -20 "$work/window_tests.out")"
  ok "without the terminal: --terminal not built in, the window's tests pass"

  . "$source/tests/scripts/lib/xserver.bash"
  . "$source/tests/scripts/lib/window.bash"
  require_x_tools "the window without the terminal"
  start_xvfb
  : >"$work/menu.keys"
  "$replay" --skip-title --png "$work/menu.png" "$work/menu.keys" >/dev/null 2>&1
  convert "$work/menu.png" "$work/menu.ppm" || fail "no headless picture of the menu"
  "$dir/zaldor" --skip-title --mute >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  find_window || fail "without the terminal the game opens no window: $(cat "$work/game.err")"
  window_shows menu --timeout 20 >/dev/null || fail "without the terminal the window does not show the menu"
  kill -TERM "$game_pid"
  end_status 10
  [ "$status" = 0 ] || fail "without the terminal the window does not end at SIGTERM with 0: $status"
  ok "without the terminal the game plays in the window"
}

run_parts
