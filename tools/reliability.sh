#!/usr/bin/env bash
# The reliability checks, after the ordinary build and tests (tools/build.sh test):
#
#   1. the whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
#      build-asan and run there; any report of either fails;
#   2. the fuzz targets of tests/fuzz built for libFuzzer with clang in build-fuzz, each run
#      for a bounded time from its kept corpus; a crash, a broken property or a hang fails;
#   3. the whole game (title, menu, the level to the victory, the farewell) and a tour of
#      the pages, the global commands, the shell and a death replayed under valgrind from
#      build/ (the ordinary build); a leak or an invalid access fails;
#   4. the monkey test of build/ on a seed of its own (the test suite plays a fixed one),
#      printed first: ZALDOR_MONKEY_SEED=n plays seed n again;
#   5. hostile command lines, scripts and outputs given to the game and the replay tool of
#      build/ (and of build-asan when the first part has built it): endless and oversized
#      scripts, escape bytes in arguments and in the display's name, standard output full
#      or closed. Each must end with its status and one escaped line on standard error.
#      (The hostile cases that need a terminal, a window or a page are parts of the test
#      suite: script.terminal.stubborn_shell, fatal_signals, stalled, size_line_break and
#      memory_limit; script.replay_shell; script.ways_out.x_server_ends and
#      close_after_f11_storm; ShellSessionTest's query flood; the web page's load failures.)
#
# Installs the Debian packages it needs as tools/build.sh does. FUZZ_SECONDS (default 45)
# sets each target's time, RELIABILITY_PARTS (default "asan fuzz valgrind monkey attack") the parts
# run. The first two build with the presets asan and fuzz of CMakePresets.json, whose flags
# and directories they are; BUILD_DIR (default build) is the ordinary build's directory.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
fuzz_seconds=${FUZZ_SECONDS:-45}
parts=${RELIABILITY_PARTS:-asan fuzz valgrind monkey attack}
jobs=$(nproc 2>/dev/null || echo 2)
asan_dir=build-asan
fuzz_dir=build-fuzz
plain_dir=${BUILD_DIR:-build}

# --- Packages --------------------------------------------------------------------------------
packages=(clang libclang-rt-14-dev valgrind)
. "$here/tools/packages.sh"
install_missing_packages "${packages[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
summary=()
started=$(date +%s)
elapsed() { echo "$(($(date +%s) - started)) s"; }
wants() { [[ " $parts " == *" $1 "* ]]; }

# Leaks of the system's own libraries (the display, the sound and the desktop bus that SDL
# opens and keeps until the process ends) are theirs, not the program's.
cat >"$work/lsan.supp" <<'EOF'
leak:libdbus-1.so
leak:libSDL2
leak:libX11.so
leak:libX11-xcb.so
leak:libxcb
leak:libXext.so
leak:libXi.so
leak:libXcursor.so
leak:libXrandr.so
leak:libXss.so
leak:libfontconfig
leak:libasound
leak:libpulse
leak:libpipewire
leak:libwayland
leak:libdecor
leak:libGL.so
leak:libGLX
leak:libEGL
leak:libglib-2.0
EOF

# --- 1. AddressSanitizer and UndefinedBehaviorSanitizer ----------------------------------
if wants asan; then
  echo "=== The test suite with AddressSanitizer and UndefinedBehaviorSanitizer ($asan_dir)"
  # (The container annotations of the fuzz build below cannot be used here: the test
  # framework's library is built without them, and vectors shared with it would be
  # reported falsely.)
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$jobs"
  reports=$work/sanitizer
  mkdir -p "$reports"
  # Every report goes to a file of its own as well as failing its process, so that one in a
  # process whose status nobody looks at (a child, a program a script starts) is seen too.
  export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$reports/asan:log_exe_name=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan:log_exe_name=1"
  export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
  # The ordinary run has played the monkey's 100,000 turns; here a third of them, under
  # the sanitizers, keeps the part within a few minutes.
  export ZALDOR_MONKEY_TURNS=${ZALDOR_MONKEY_TURNS:-30000}
  status=0
  ctest --preset asan -j"$jobs" || status=$?
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS ZALDOR_MONKEY_TURNS
  if compgen -G "$reports/*" >/dev/null; then
    echo "Sanitizer reports:"
    for f in "$reports"/*; do
      echo "--- $f"
      cat "$f"
    done
    status=1
  fi
  if [ "$status" != 0 ]; then
    echo "FAILED: the sanitized test suite" >&2
    exit 1
  fi
  summary+=("sanitized test suite: passed, no report ($(elapsed))")
fi

# --- 2. Fuzzing --------------------------------------------------------------------------------
if wants fuzz; then
  echo "=== The fuzz targets ($fuzz_dir), $fuzz_seconds s each"
  # The standard library's vectors tell AddressSanitizer which of their bytes are in use
  # (the preset's _GLIBCXX_SANITIZE_VECTOR), so that a write past the end of the framebuffer
  # but within its capacity is caught too.
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$jobs"
  targets=()
  for src in tests/fuzz/*Fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done

  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  run_target() {  # NAME: runs one target from its kept corpus; new inputs go to $work only
    local name=$1
    mkdir -p "$work/fuzz/$name"
    "$fuzz_dir/fuzz/$name" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$work/fuzz/$name-" \
      "$work/fuzz/$name" "tests/fuzz/corpus/$name" >"$work/fuzz/$name.log" 2>&1
  }
  failed=()
  # As many targets at a time as there are cores.
  for ((i = 0; i < ${#targets[@]}; i += jobs)); do
    pids=()
    for name in "${targets[@]:i:jobs}"; do
      run_target "$name" &
      pids+=($!)
    done
    k=0
    for name in "${targets[@]:i:jobs}"; do
      wait "${pids[k]}" || failed+=("$name")
      k=$((k + 1))
    done
  done
  unset ASAN_OPTIONS UBSAN_OPTIONS
  for name in "${targets[@]}"; do
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz/$name.log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/fuzz/$name.log" | tail -1)
    found=$(sed -n 's/^stat::new_units_added: *//p' "$work/fuzz/$name.log" | tail -1)
    summary+=("fuzz $name: ${runs:-?} executions (${speed:-?} a second), ${found:-?} new inputs")
  done
  if ((${#failed[@]})); then
    for name in "${failed[@]}"; do
      echo "--- $name"
      grep -E 'property broken|ERROR|SUMMARY|Test unit written|Base64' "$work/fuzz/$name.log" || tail -40 "$work/fuzz/$name.log"
    done
    echo "FAILED: fuzz targets ${failed[*]}" >&2
    exit 1
  fi
  summary+=("fuzzing: passed ($(elapsed))")
fi

# --- 3. Valgrind ---------------------------------------------------------------------------------
if wants valgrind; then
  echo "=== The whole game and a tour under valgrind ($plain_dir)"
  if [ ! -x "$plain_dir/zaldor-replay" ]; then
    cmake --preset test -B "$plain_dir" >/dev/null
    cmake --build "$plain_dir" -j"$jobs" --target zaldor-replay
  fi
  # The whole game is the walkthrough that the tests follow too.
  cp tests/data/walkthrough.keys "$work/whole-game.keys"
  cat >"$work/tour.keys" <<'EOF'
key Enter
type u
key Enter
type p
key Enter
key Down
key Down
key Up
type s
line help
key Enter
line tumpa
line pro nuz
key Enter
line pro penize
key Enter
key Enter
line pou hodiny
key Enter
line vez, sirky
line shell
line exit
line v
line s
line z
line pou nuz
key Enter
key Enter
type s
line konec
EOF
  for script in whole-game tour; do
    status=0
    valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
      --errors-for-leak-kinds=definite,indirect --track-fds=no \
      "$plain_dir/zaldor-replay" --text "$work/$script.keys" >"$work/$script.out" 2>"$work/$script.err" || status=$?
    if [ "$status" != 0 ] || ! grep -q "Konec hry Kral Zaldor" "$work/$script.out"; then
      cat "$work/$script.err"
      tail -30 "$work/$script.out"
      echo "FAILED: the $script replay under valgrind (status $status)" >&2
      exit 1
    fi
    summary+=("valgrind $script replay: no leak, no invalid access")
  done
fi

# --- 4. The monkey on a new seed ---------------------------------------------------------------
if wants monkey; then
  seed=${ZALDOR_MONKEY_SEED:-$(od -An -N8 -tu8 /dev/urandom | tr -d ' ')}
  echo "=== The monkey test on seed $seed (ZALDOR_MONKEY_SEED=$seed plays it again) ($plain_dir)"
  if [ ! -x "$plain_dir/tests/replay_tests" ]; then
    cmake --preset test -B "$plain_dir" >/dev/null
    cmake --build "$plain_dir" -j"$jobs" --target replay_tests
  fi
  if ! ZALDOR_MONKEY_SEED=$seed "$plain_dir/tests/replay_tests" --gtest_filter='Monkey.*'; then
    echo "FAILED: the monkey test on seed $seed (ZALDOR_MONKEY_SEED=$seed plays it again)" >&2
    exit 1
  fi
  summary+=("monkey on seed $seed: passed")
fi

# --- 5. Hostile input --------------------------------------------------------------------------
if wants attack; then
  echo "=== Hostile command lines, scripts and outputs"
  if [ ! -x "$plain_dir/zaldor" ] || [ ! -x "$plain_dir/zaldor-replay" ]; then
    cmake --preset test -B "$plain_dir" >/dev/null
    cmake --build "$plain_dir" -j"$jobs" --target zaldor zaldor-replay
  fi
  # STATUS | what standard error says | the command ($Z is the game, $R the replay tool).
  attacks=(
    "2|the script is too large|\$R /dev/zero"
    "2|the script is too large|\$R - </dev/zero"
    "2|the script is too large|yes 'type a' | \$R -"
    "2|the line is too long|{ printf 'type '; head -c 9000000 /dev/zero | tr '\\0' a; echo; } | \$R -"
    "2|the waits add up to more than|yes 'wait 1000000' | head -n 10000 | \$R -"
    "2|cannot write|\$R /dev/null --png /dev/full"
    "2|unknown option '--\\x1b]0;PWNED\\x07'|\$Z \$'--\\e]0;PWNED\\a'"
    "2|unknown option '--x\\x9b2J'|\$Z \$'--x\\x9b2J'"
    "2|unexpected argument '\\xff\\xfe'|\$Z \$'\\xff\\xfe'"
    "2|bad value '\\x1b[2J\\xc2\\x9b' for --scale|\$Z --scale=\$'\\e[2J\\xc2\\x9b'"
    "1|on the display \\x1b]0;X\\x07:99|DISPLAY=\$'\\e]0;X\\a:99' \$Z --window --mute"
    "1|cannot write the output|\$Z --help >/dev/full"
    "1|cannot write the output|\$Z --version >/dev/full"
    "1|standard output is closed|\$Z --help >&-"
    "1|standard output is closed|\$Z --version >&-"
  )
  dirs=("$plain_dir")
  [ -x "$asan_dir/zaldor" ] && [ -x "$asan_dir/zaldor-replay" ] && dirs+=("$asan_dir")
  failed=0
  for dir in "${dirs[@]}"; do
    for attack in "${attacks[@]}"; do
      expected=${attack%%|*}
      rest=${attack#*|}
      says=${rest%%|*}
      command=${rest#*|}
      status=0
      Z=$dir/zaldor R=$dir/zaldor-replay ASAN_OPTIONS=detect_leaks=1 \
        bash -c "$command" >"$work/attack.out" 2>"$work/attack.err" || status=$?
      # Each message is printable: no control byte but the newline, no byte past ASCII.
      if [ "$status" != "$expected" ] || ! grep -qF -- "$says" "$work/attack.err" ||
         LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f-\xff]' "$work/attack.err"; then
        echo "--- $dir: $command: status $status (expected $expected), standard error:"
        cat -v "$work/attack.err" | head -5
        failed=$((failed + 1))
      fi
    done
    summary+=("hostile input to $dir: ${#attacks[@]} cases held")
  done
  if [ "$failed" != 0 ]; then
    echo "FAILED: $failed hostile cases" >&2
    exit 1
  fi
fi

echo "=== Reliability: all passed in $(elapsed)"
printf '  %s\n' "${summary[@]}"
