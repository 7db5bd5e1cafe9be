#!/usr/bin/env bash
# The English edition as a player meets it: the English walkthrough from the title to the
# victory and the farewell in the replay tool, and the same in a real terminal (tmux), each
# screen of the terminal held against the replay tool's for the same keys.
#
# usage: english.sh BUILD_DIR SOURCE_DIR [PART]
# parts: replay terminal
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
need_built zaldor zaldor-replay
walkthrough=$source/tests/data/walkthrough-en.keys

part_replay() {
  "$replay" --language en --text-each --text "$walkthrough" >"$work/screens.txt" 2>"$work/err"
  local status=$?
  [ "$status" = 0 ] || fail "the English walkthrough ends with status $status: $(tail -30 "$work/screens.txt") $(cat "$work/err")"
  local shown
  for shown in "START THE GAME" "You stand by your half-ruined cottage" "You carry:" "What now? " \
               "CONGRATULATIONS, you beat level 1" "End of the game King Zaldor"; do
    grep -qF "$shown" "$work/screens.txt" || fail "the English walkthrough never shows '$shown'"
  done
  # The Czech edition's own words never come: the play screen, the message box, the menu.
  for czech in "Mas u sebe" "Co udelas ted" "Neco zmackni" "HLAVNI MENU" "Konec hry"; do
    ! grep -qF "$czech" "$work/screens.txt" || fail "the English edition shows the Czech '$czech'"
  done
  # The Czech commands are no English edition's: the first of them leaves the cottage as it is.
  "$replay" --language en --text "$source/tests/data/walkthrough.keys" >"$work/czech.txt" 2>&1
  ! grep -qF "CONGRATULATIONS" "$work/czech.txt" || fail "the Czech walkthrough wins the English edition"
  ok "the English walkthrough plays from the title to the farewell, status 0, in English only"
}

part_terminal() {
  command -v tmux >/dev/null || fail "tmux is missing (tools/build.sh test installs it)"
  TMPDIR=$work ZALDOR_LANGUAGE=en ZALDOR_WALKTHROUGH=tests/data/walkthrough-en.keys \
    /usr/bin/python3 "$source/tests/scripts/terminal_pane.py" "$build" "$source" "whole game" |
    tee "$work/pane.txt" | grep -v '^PASS$'
  grep -q '^PASS$' "$work/pane.txt" || fail "the English walkthrough in the terminal"
  ok "the English walkthrough in the terminal, every screen as the replay tool's"
}

run_parts
