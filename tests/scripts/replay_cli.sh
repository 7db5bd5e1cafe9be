#!/usr/bin/env bash
# The replay tool's command line: bad scripts, standard input, and the end of a run.
set -u
build=$1
replay=$build/zaldor-replay
fail=0
check() { if ! eval "$2"; then echo "FAILED: $1"; fail=1; fi; }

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

exit $fail
