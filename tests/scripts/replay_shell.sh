#!/usr/bin/env bash
# The command interpreter in the replay tool, read from the screens it prints: the banner,
# a command and its output, the play screen again after exit, the same screens on every
# run; the way back while a left-over job still prints; nothing of the interpreter's
# session left on any way out: exit, the watchdog with an interpreter that ignores the
# hang-up and the termination signal, every signal that ends the tool itself, a broken pipe
# on its output; without any interpreter the program's own error.
#
# usage: replay_shell.sh BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
leave_fault_signals_to_the_program
need_built zaldor-replay
[ -x /bin/sh ] || fail "/bin/sh is missing"

# What the cases start carries this mark: a tick loop's name, and the sleeps' seconds.
marker=zaldor-shell-test-$$
n=$((1000000 + $$))
marker="($marker|sleep $n)"
replay_pid=
stop_cases() {
  [ -n "$replay_pid" ] && kill "$replay_pid" 2>/dev/null
  # Whatever a failed case left of its markers (ours alone: their arguments are unique).
  for pid in $(pgrep -f "$marker" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
}
at_exit stop_cases
left() { pgrep -a -f "$marker"; }

# The screen printed before the key of a header, up to the next header.
screen_before() {  # FILE HEADER
  awk -v header="$2" '$0 == header {on = 1; next} /^--- / {if (on) exit} on' "$1"
}
play_to_shell='key Enter
type s
line shell
'

# --- A command and its output; the same screens on every run. --------------------------------
printf '%sline echo ahoj-$((6*7))\nline exit\n' "$play_to_shell" >"$work/ahoj.keys"
for run in 1 2; do
  SHELL=/nonexistent PS1='$ ' "$replay" --text-each "$work/ahoj.keys" >"$work/ahoj.$run" 2>"$work/ahoj.err"
  status=$?
  [ "$status" = 3 ] || fail "the run ends with status $status, not 3: $(cat "$work/ahoj.err")"
done
banner='******* Napis EXIT pro navrat do hry Kral Zaldor ******'
before_echo=$(screen_before "$work/ahoj.1" "--- key 9: line echo ahoj-\$((6*7))")
[ "$(printf '%s\n' "$before_echo" | sed -n 1p | sed 's/ *$//')" = "$banner" ] ||
  fail "the banner is not on the first row: $before_echo"
[ "$(printf '%s\n' "$before_echo" | sed -n 2p | sed 's/ *$//')" = '$' ] ||
  fail "the prompt of /bin/sh (SHELL names nothing) is not below the banner: $before_echo"
echo "ok: the banner, and below it the prompt"
before_exit=$(screen_before "$work/ahoj.1" "--- key 28: line exit" | sed 's/ *$//' | sed -n 2,4p)
[ "$before_exit" = "$(printf '%s\n%s\n%s' '$ echo ahoj-$((6*7))' 'ahoj-42' '$')" ] ||
  fail "the command's output does not show: $before_exit"
echo "ok: the command and ahoj-42 below it"
end=$(screen_before "$work/ahoj.1" "--- end: waiting for input")
grep -q 'Co udelas ted ?' <<<"$end" || fail "the play screen does not come back: $end"
grep -q 'ahoj' <<<"$end" && fail "the shell's screen stays: $end"
echo "ok: the play screen after exit"
cmp -s "$work/ahoj.1" "$work/ahoj.2" || fail "two runs show different screens: $(diff "$work/ahoj.1" "$work/ahoj.2" | head)"
echo "ok: two runs print the same screens"

# --- The way back while a left-over job prints; jobs that ignore the hang-up end too. --------
printf '%sline sh -c '"'"'while :; do echo tick; sleep 0.05; done'"'"' %s-tick & exit\nline konec\n' \
  "$play_to_shell" "zaldor-shell-test-$$" >"$work/tick.keys"
printf '%sline (trap "" HUP; exec sleep %s1) & sleep %s2 & sleep 0.2; exit\nline konec\n' \
  "$play_to_shell" "$n" "$n" >"$work/jobs.keys"
for case in tick jobs; do
  started=$(date +%s%N)
  SHELL=/bin/sh "$replay" --text "$work/$case.keys" >"$work/$case.out" 2>"$work/$case.err"
  status=$?
  took=$((($(date +%s%N) - started) / 1000000))
  [ "$status" = 0 ] || fail "$case: the game does not come back to end with konec (status $status): $(tail -3 "$work/$case.err")"
  grep -q 'Konec hry Kral Zaldor' "$work/$case.out" || fail "$case: no farewell: $(cat "$work/$case.out")"
  [ -z "$(left)" ] || fail "$case: processes of the interpreter's session are left: $(left)"
  echo "ok: $case: back in the game, the farewell, nothing left ($took ms in all)"
done

# --- The watchdog, with an interpreter that ignores the hang-up and the termination. ---------
cat >"$work/stubborn" <<EOF2
#!/bin/sh
trap '' HUP TERM
sleep ${n}3 &
exec sleep ${n}4
EOF2
chmod +x "$work/stubborn"
started=$(date +%s)
SHELL=$work/stubborn "$replay" --text "$work/ahoj.keys" >"$work/stubborn.out" 2>"$work/stubborn.err"
status=$?
[ "$status" = 4 ] || fail "a stubborn interpreter ends the run with status $status, not 4"
grep -q 'neither waits for input nor ends' "$work/stubborn.err" || fail "no word of the watchdog: $(cat "$work/stubborn.err")"
[ -z "$(left)" ] || fail "the watchdog leaves the interpreter's session: $(left)"
echo "ok: the watchdog ends the stubborn interpreter's session, status 4 after $(($(date +%s) - started)) s"

# --- The tool itself ended by a signal while the interpreter runs: every signal whose ------
# default action ends a process, a real-time one and the fault signals (sent) among them.
for signal in TERM INT HUP QUIT PIPE USR1 USR2 ALRM XCPU XFSZ VTALRM PROF PWR RTMIN SEGV ABRT BUS FPE ILL TRAP SYS; do
  # (A job started with & ignores SIGINT, and one started under nohup SIGHUP, unless told otherwise.)
  SHELL=$work/stubborn env --default-signal "$replay" "$work/ahoj.keys" >/dev/null 2>&1 &
  replay_pid=$!
  for _ in $(seq 100); do [ "$(pgrep -c -f "sleep $n[34]")" = 2 ] && break; sleep 0.05; done
  [ "$(pgrep -c -f "sleep $n[34]")" = 2 ] || fail "the interpreter does not start under the tool"
  kill -"$signal" "$replay_pid"
  wait "$replay_pid" 2>/dev/null
  status=$?
  replay_pid=
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" = "$expected" ] || fail "SIG$signal ends the tool with status $status, not $expected"
  [ -z "$(left)" ] || fail "SIG$signal to the tool leaves the interpreter's session: $(left)"
  echo "ok: SIG$signal to the tool ends the interpreter's session, status $status"
done

# --- The reader of the tool's output goes away while a job that ignores the hang-up runs: the
# broken pipe ends the tool by SIGPIPE, the interpreter's session first.
printf '%sline (trap "" HUP; exec sleep %s5) &\nline echo a\nline echo b\nline exit\nline konec\n' \
  "$play_to_shell" "$n" >"$work/pipe.keys"
SHELL=/bin/sh env --default-signal "$replay" --text-each "$work/pipe.keys" 2>"$work/pipe.err" |
  awk '/echo a/ {exit}'
status=${PIPESTATUS[0]}
[ "$status" = 141 ] || fail "a broken pipe ends the tool with status $status, not 141: $(cat "$work/pipe.err")"
[ -z "$(left)" ] || fail "a broken pipe leaves the interpreter's session: $(left)"
echo "ok: a broken pipe on the output ends the interpreter's session, then the tool by SIGPIPE"

# --- No interpreter at all (SHELL names nothing, /bin/sh hidden): the program's own error. ----
if unshare -m true 2>/dev/null; then
  unshare -m sh -c 'mount --bind /dev/null "$(readlink -f /bin/sh)" && exec env SHELL=/nonexistent "$0" "$1"' \
    "$replay" "$work/ahoj.keys" >/dev/null 2>"$work/none.err"
  status=$?
  [ "$status" = 70 ] || fail "without an interpreter the status is $status, not 70: $(cat "$work/none.err")"
  grep -q 'the command interpreter could not be started' "$work/none.err" ||
    fail "the error does not say so: $(cat "$work/none.err")"
  echo "ok: no interpreter: $(cat "$work/none.err")"
else
  echo "skipped: no interpreter at all (needs a mount namespace)"
fi

echo "PASS"
