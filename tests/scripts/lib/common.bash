# Sourced first by every end-to-end script, with the script's arguments:
#
#   . "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
#
# The arguments BUILD_DIR SOURCE_DIR [PART] as $build, $source and $part, the programs as
# $game and $replay, fail and ok, and a work dir of its own ($work) that goes when the
# script ends, after what at_exit was given. A script of independent parts names them in a
# line "# parts: NAME..." (which tests/CMakeLists.txt reads too: one test per part) and
# ends with run_parts, which runs the part named or, with none named, every part in turn.
set -uo pipefail

script_name=$(basename "$0")
build=${1:?usage: $script_name BUILD_DIR SOURCE_DIR [PART]}
source=${2:?usage: $script_name BUILD_DIR SOURCE_DIR [PART]}
part=${3:-}
game=$build/zaldor
replay=$build/zaldor-replay

fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

# The programs of the build that the script runs.
need_built() {  # PROGRAM...
  local program
  for program; do [ -x "$build/$program" ] || fail "$build/$program is not built"; done
}

# For a script that sends the fault signals (SIGSEGV, SIGBUS, SIGFPE) to a program: under
# AddressSanitizer its own handler would take them as the program's own crash and report
# it, so the program's handling of a sent fault signal is what the script sees only when
# the sanitizer leaves them to it.
leave_fault_signals_to_the_program() {
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
  fi
}

# Fails when a process had one of the terminal's own libraries (libchafa, GLib, libtermkey)
# loaded, as its memory map (a copy of /proc/PID/maps) shows: only the terminal loads them,
# when it plays.
lacks_terminal_libraries() {  # MAPS WHAT
  local loaded
  loaded=$(grep -oE 'lib(chafa|glib-2\.0|termkey)[^/]*\.so[.0-9]*' "$1" | sort -u | tr '\n' ' ')
  [ -z "$loaded" ] || fail "$2 has the terminal's libraries loaded: $loaded"
  ok "$2 loads none of the terminal's libraries"
}

work=$(mktemp -d)
# The games the program keeps go into the work dir, never into the user's own state.
export XDG_STATE_HOME=$work/state
exit_hooks=()
# COMMAND runs when the script ends, before what was given earlier: what starts later
# (a game on an X server) ends first.
at_exit() { exit_hooks+=("$1"); }
run_exit_hooks() {
  local i
  for ((i = ${#exit_hooks[@]} - 1; i >= 0; i--)); do eval "${exit_hooks[i]}"; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap run_exit_hooks EXIT

# The parts the script names in its "# parts:" line.
script_parts() {
  sed -n 's/^# parts: *//p' "$0" | head -1
}

# Runs the part named on the command line (the function part_NAME) or every part in turn;
# PASS when it ends without a failure.
run_parts() {
  local name
  if [ -n "$part" ]; then
    known_part
    "part_$part"
  else
    for name in $(script_parts); do "part_$name"; done
  fi
  echo "PASS"
}
# Fails unless the part named on the command line is one of the script's.
known_part() {
  [[ " $(script_parts) " == *" $part "* ]] || fail "$script_name has no part $part (its parts: $(script_parts))"
}
