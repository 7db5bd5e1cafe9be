#!/usr/bin/env bash
# The replay tool's command line: bad scripts, standard input, and the end of a run. Every
# check is made and each that fails is named.
#
# usage: replay_cli.sh BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
need_built zaldor-replay
# A check's pipeline is as good as its last command: a grep -q that stops early must not
# count as the whole check failing.
set +o pipefail
failed=0
check() { if ! eval "$2"; then echo "FAILED: $1"; failed=1; fi; }

out=$(printf 'type a\npress x\n' | "$replay" - 2>&1); status=$?
check "an unknown directive stops with status 2" '[ $status = 2 ]'
check "the message names the line" '[[ $out == *"line 2"* ]]'

out=$(printf 'key Foo\n' | "$replay" - 2>&1); status=$?
check "an unknown key name stops with status 2" '[ $status = 2 ]'

out=$("$replay" --bogus - </dev/null 2>&1); status=$?
check "an unknown option stops with status 2" '[ $status = 2 ]'

out=$(printf '' | "$replay" --text - 2>&1); status=$?
check "an empty script ends waiting for input with status 3" '[ $status = 3 ]'
check "the final screen is printed" '[[ $out == "--- end: waiting for input"* ]]'

# Bad input: what cannot be read, and bytes that a terminal would act on.
out=$("$replay" "$work" 2>&1); status=$?
check "a directory as the script stops with status 2" '[ $status = 2 ]'
check "a directory cannot be read" '[[ $out == *"cannot read"* ]]'
out=$("$replay" "$work/none" 2>&1); status=$?
check "a missing script stops with status 2" '[ $status = 2 ] && [[ $out == *"cannot read"* ]]'

printf 'key \033]0;X\007\ntype \377\n' >"$work/raw.keys"
"$replay" "$work/raw.keys" 2>"$work/raw.err"; status=$?
check "a control byte in a key name is a bad script" '[ $status = 2 ]'
check "the message shows the control bytes escaped" 'grep -qF '"'"'\x1b]0;X\x07'"'"' "$work/raw.err"'
check "the message holds no control byte" '! LC_ALL=C grep -q "[[:cntrl:]]" <(tr -d "\n" <"$work/raw.err")'
"$replay" --bogus$'\033'c - </dev/null 2>"$work/raw.err"
check "an unknown option is shown escaped" 'grep -qF "bogus\x1bc" "$work/raw.err"'

# The output that cannot be written.
out=$(printf 'type x\n' | "$replay" --text - 2>&1 >/dev/full); status=$?
check "a full disk for the output stops with status 2" '[ $status = 2 ]'
check "it says the output could not be written" '[[ $out == *"cannot write the output"* ]]'
out=$(printf 'type x\n' | "$replay" --text - 2>&1 >&-); status=$?
check "a closed standard output stops with status 2" '[ $status = 2 ]'
check "it says so" '[[ $out == *"cannot write the output"* ]]'
out=$(printf '' | "$replay" --png "$work/none/x.png" - 2>&1); status=$?
check "a picture that cannot be written stops with status 2" '[ $status = 2 ] && [[ $out == *"cannot write"*"x.png"* ]]'

# Endless and huge input: a bad script (status 2) that says what was too much, read only
# to the limit. The address space is held to 2 GB, so that reading without an end fails
# here rather than fill the machine.
limited() {
  if [ -n "${ASAN_OPTIONS:-}" ]; then timeout 60 "$@"; else (ulimit -v 2000000; timeout 60 "$@"); fi
}
{ printf 'type '; head -c 9000000 /dev/zero | tr '\0' a; printf '\n'; } >"$work/line9m.keys"
yes 'wait 1000000' | head -n 10000 >"$work/waits.keys"
while IFS='@' read -r what command said; do
  out=$(eval "$command" 2>&1); status=$?
  check "$what: status 2, not $status" '[ $status = 2 ]'
  check "$what: it says '$said'" '[[ $out == *"$said"* ]]'
done <<'CASES'
a device without an end@limited "$replay" /dev/zero@/dev/zero: the script is too large
the same on standard input@limited "$replay" - </dev/zero@standard input: the script is too large
endless good lines@yes 'type a' | limited "$replay" -@standard input: the script is too large
a line of 9 MB@limited "$replay" "$work/line9m.keys"@line 1: the line is too long
waits that add up past the clock@limited "$replay" "$work/waits.keys"@line 2: the waits add up to more than
CASES

# Memory that runs out while the script is read is an internal error (status 70) with a
# message, not an abort: the address space is held to just above what a bad script of one
# line needs, and a script of 15 MB cannot be read into it.
if [ -z "${ASAN_OPTIONS:-}" ]; then
  { head -c 15000000 /dev/zero | tr '\0' '#'; printf '\n'; } >"$work/big.keys"
  base=4000
  while [ $base -lt 400000 ] &&
        [ "$( (ulimit -v $base; printf 'bogus\n' | "$replay" - 2>/dev/null); echo $?)" != 2 ]; do
    base=$((base + 2000))
  done
  out=$( (ulimit -v $((base + 4000)); "$replay" "$work/big.keys") 2>&1); status=$?
  echo "a bad script of one line runs in $base KB of address space"
  check "out of memory while reading: status 70, not $status" '[ $status = 70 ]'
  check "it says so in one line" '[ "$out" = "zaldor-replay: out of memory" ]'
fi

# A line of five million characters: typed into the game's line, it finishes with memory
# that does not grow with the square of the line (peak in kilobytes; the aim is 100 MB).
# Its address space is held to 2 GB, so that a fault fails here rather than fill the machine
# (not under AddressSanitizer, which reserves far more address space than it uses).
{ printf 'type x\ntype s\nline '; head -c 5000000 /dev/zero | tr '\0' a; printf '\n'; } >"$work/long.keys"
peak=$(python3 -c '
import resource, subprocess, sys
import os
limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))
status = subprocess.run([sys.argv[1], "--text", sys.argv[2]], stdout=subprocess.DEVNULL,
                        preexec_fn=None if os.environ.get("ASAN_OPTIONS") else limit).returncode
print(status, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$replay" "$work/long.keys")
echo "a line of 5,000,000 characters: status and peak KB: $peak"
check "it ends waiting for input" '[ "${peak% *}" = 3 ]'
# AddressSanitizer's shadow and quarantine add a few hundred megabytes; a square growth
# would still take terabytes.
bound=200000; [ -n "${ASAN_OPTIONS:-}" ] && bound=1000000
check "its memory stays within $((bound / 1000)) MB" '[ "${peak#* }" -lt $bound ]'

# --text-each: a header per key, of bounded length however long the line.
{ printf 'line '; head -c 3000 /dev/zero | tr '\0' a; printf '\n'; } >"$work/each.keys"
"$replay" --text-each "$work/each.keys" >"$work/each.out" 2>/dev/null
check "each key of the line has its header" '[ "$(grep -c "^--- key" "$work/each.out")" = 3001 ]'
check "no header is longer than 100 bytes" '! grep "^--- key" "$work/each.out" | grep -q ".\{101\}"'

exit $failed
