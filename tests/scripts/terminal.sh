#!/usr/bin/env bash
# The game in a real terminal (tmux), held against the headless console's screens for the
# same keys, and every way out of it; see terminal_pane.py. Each part is one of its runs,
# with a tmux server of its own:
# parts: whole_game help_death_shell no_colour no_display break signals stop_and_continue closing too_small resize_storm size_line_break stalled fatal_signals stubborn_shell memory_limit symbols_truecolor symbols_256 symbols_16 small_terminal keeping
#
# usage: terminal.sh BUILD_DIR SOURCE_DIR [PART]
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
for tool in tmux python3 pgrep convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/build.sh test installs it)"
done
need_built zaldor zaldor-replay
runs=()
case "${part:-all}" in all | fatal_signals | stubborn_shell) leave_fault_signals_to_the_program ;; esac
if [ -n "$part" ]; then
  known_part
  runs=("${part//_/ }")
fi
# (Its files in the work dir, which goes at the end; the parts, to be held to its runs.)
TMPDIR=$work TERMINAL_PARTS=$(script_parts) /usr/bin/python3 "$source/tests/scripts/terminal_pane.py" "$build" "$source" "${runs[@]}"
