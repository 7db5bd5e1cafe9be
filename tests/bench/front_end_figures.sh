#!/usr/bin/env bash
# The front ends' figures while little changes on the screen, in one run: the title's first
# 10 s in the terminal (in tmux) against the same in the window (on Xvfb), as CPU share,
# wake-ups a second (voluntary context switches of all the program's threads) and threads
# started meanwhile; then the main menu with the sound device open (ALSA's null device) and
# with --mute, in both, over 10 s once the menu has waited 5 s. Prints every run, then the
# minimum, median and maximum of each figure. A figure, not a test.
#
# usage: front_end_figures.sh BUILD_DIR SOURCE_DIR [RUNS]  (5 runs unless given)
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/common.bash" "$1" "$2"
. "$source/tests/scripts/lib/xserver.bash"
runs=${3:-5}
need_built zaldor
command -v tmux >/dev/null || fail "tmux is missing"
start_xvfb
unset SDL_AUDIODRIVER
# ALSA's null device: a sound device that opens everywhere and plays nowhere.
printf '</usr/share/alsa/alsa.conf>\npcm.!default {\n  type null\n}\n' >"$work/alsa.conf"
export ALSA_CONFIG_PATH=$work/alsa.conf SDL_AUDIODRIVER=alsa

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
  local t total=0 n
  for t in /proc/"$1"/task/*; do
    n=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null)
    total=$((total + ${n:-0}))
  done
  echo "$total"
}
# CPU %, wake-ups/s and threads started, of PID over SECONDS.
measure() {  # PID SECONDS
  local c0 s0 c1 s1 started=n/a hz
  hz=$(getconf CLK_TCK)
  c0=$(ticks "$1"); s0=$(switches "$1")
  if command -v perf >/dev/null && perf stat -e task:task_newtask true >/dev/null 2>&1; then
    # A program that never ran meanwhile leaves the counter "<not counted>": none started.
    started=$(perf stat -x, -e task:task_newtask -p "$1" -- sleep "$2" 2>&1 |
      awk -F, '/task_newtask/ {print ($1 ~ /^[0-9]+$/) ? $1 : 0}')
  else
    sleep "$2"
  fi
  c1=$(ticks "$1"); s1=$(switches "$1")
  awk -v c=$((c1 - c0)) -v hz="$hz" -v s=$((s1 - s0)) -v t="$2" -v n="$started" \
    'BEGIN {printf "%.2f %.1f %s\n", 100 * c / hz / t, s / t, n}'
}
in_window() {  # SETTLE SECONDS ARGS...: the figures of the game in a window
  local settle=$1 seconds=$2 pid
  shift 2
  "$game" "$@" >"$work/window.out" 2>&1 &
  pid=$!
  sleep "$settle"
  measure "$pid" "$seconds"
  kill "$pid"; wait "$pid" 2>/dev/null
}
in_terminal() {  # SETTLE SECONDS ARGS...: the same in a terminal (tmux, 200 x 60)
  local settle=$1 seconds=$2 pid sock=zaldor-figures-$$
  shift 2
  tmux -L "$sock" new-session -d -x 200 -y 60 "exec '$game' --terminal $*"
  for _ in $(seq 50); do pid=$(tmux -L "$sock" list-panes -F '#{pane_pid}' 2>/dev/null); [ -n "$pid" ] && break; sleep 0.1; done
  sleep "$settle"
  measure "$pid" "$seconds"
  tmux -L "$sock" kill-server
}
: >"$work/figures"
for ((i = 1; i <= runs; i++)); do
  tt=$(in_terminal 0.5 10); wt=$(in_window 0.5 10)
  ts=$(in_terminal 5 10 --skip-title); ws=$(in_window 5 10 --skip-title)
  tm=$(in_terminal 5 10 --skip-title --mute); wm=$(in_window 5 10 --skip-title --mute)
  echo "$tt $wt $ts $ws $tm $wm" >>"$work/figures"
  echo "run $i: title (CPU %, wake-ups/s, threads started): terminal $tt, window $wt;" \
    "menu with sound: terminal $ts, window $ws; muted: terminal $tm, window $wm"
done
column_summary() {  # FIELD: min median max
  awk -v f="$1" '{print $f}' "$work/figures" | sort -g |
    awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m, v[NR]}'
}
names=("terminal title" "window title" "terminal menu, sound" "window menu, sound" "terminal menu, muted" "window menu, muted")
for k in 0 1 2 3 4 5; do
  echo "${names[$k]} (min median max): CPU $(column_summary $((3 * k + 1))) %," \
    "wake-ups $(column_summary $((3 * k + 2)))/s, threads started $(column_summary $((3 * k + 3)))"
done
