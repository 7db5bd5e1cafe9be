#!/usr/bin/env bash
# The window's start against a minimal SDL window, in one run on one X server (Xvfb): from
# the process's start to its window's mapping and to the first grab of the window that shows
# anything but black, the game and the reference in turn. Prints every run, then the
# minimum, median and maximum of each and the ratio of the medians (the game's first picture
# over the reference's). A figure, not a test: it fails only when a program shows nothing.
#
# usage: window_start.sh BUILD_DIR SOURCE_DIR [RUNS]  (5 runs unless given)
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/common.bash" "$1" "$2"
. "$source/tests/scripts/lib/xserver.bash"
runs=${3:-5}
need_built zaldor bench/zaldor_window_reference
start_xvfb
probe=(/usr/bin/python3 "$source/tests/scripts/window_timing.py" start)
: >"$work/game" >"$work/reference"
for ((i = 1; i <= runs; i++)); do
  "${probe[@]}" "Kral Zaldor" 1280x960 "$game" >>"$work/game" 2>"$work/game.err" ||
    fail "the game: $(tail -3 "$work/game.err")"
  "${probe[@]}" reference 1280x960 "$build/bench/zaldor_window_reference" reference 1280 960 \
    >>"$work/reference" 2>"$work/reference.err" || fail "the reference: $(tail -3 "$work/reference.err")"
  echo "run $i: game $(tail -1 "$work/game"), reference $(tail -1 "$work/reference") (ms)"
done
summary() {  # FILE FIELD: min median max of that field
  awk -v f="$2" '{print $f}' "$1" | sort -n |
    awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                          printf "%.1f %.1f %.1f", v[1], m, v[NR]}'
}
for who in game reference; do
  echo "$who: mapped (min median max) $(summary "$work/$who" 2) ms, first picture $(summary "$work/$who" 4) ms"
done
game_median=$(summary "$work/game" 4 | awk '{print $2}')
reference_median=$(summary "$work/reference" 4 | awk '{print $2}')
echo "first picture, game / reference: $(awk -v g="$game_median" -v r="$reference_median" 'BEGIN {printf "%.2f", g / r}')"
