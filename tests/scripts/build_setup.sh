#!/usr/bin/env bash
# The build links what it uses and asks for no more: configured without the tests (the play
# preset, which this machine's cmake reads with the others) it looks for neither test
# framework and makes no test program; the game does not link the picture library that only
# the replay tool needs; the font converter keeps its list of missing codes in a log and
# prints nothing; tools/build.sh shows a line for each step and keeps the build tool's
# output in a log (all of it with VERBOSE=1 or --verbose, its last lines on a failure).
#
# usage: build_setup.sh BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"

# --- The presets, and the game's without the tests. --------------------------------------
presets=$(cd "$source" && cmake --list-presets 2>&1) || fail "cmake cannot read the presets: $presets"
for preset in play test asan fuzz web; do
  grep -q "\"$preset\"" <<<"$presets" || fail "there is no configure preset $preset: $presets"
done
echo "ok: cmake reads the configure presets play, test, asan, fuzz and web"
cmake -S "$source" --preset play -B "$work/game" >"$work/configure.log" 2>&1 ||
  fail "the game does not configure without the tests: $(tail -5 "$work/configure.log")"
grep -iE '^(GTest|benchmark)_DIR:' "$work/game/CMakeCache.txt" &&
  fail "configured without the tests, the build still looks for a test framework"
targets=$(cmake --build "$work/game" --target help 2>/dev/null)
for target in zaldor zaldor-replay zaldor-icons; do
  grep -qx "\.\.\. $target" <<<"$targets" || fail "configured without the tests, there is no target $target"
done
for target in console_tests game_tests window_tests zaldor_bench MusicFuzz; do
  grep -qx "\.\.\. $target" <<<"$targets" && fail "configured without the tests, $target is still built"
done
[ -f "$work/game/CTestTestfile.cmake" ] && grep -q add_test "$work/game/CTestTestfile.cmake" &&
  fail "configured without the tests, ctest still finds tests"
echo "ok: without the tests the build looks for no test framework and makes only the game and its tools"

# --- What the programs link. ---------------------------------------------------------------
needed() { objdump -p "$1" | awk '/NEEDED/ {print $2}'; }
needed "$build/zaldor" | grep -q '^libpng' && fail "the game links the picture library: $(needed "$build/zaldor" | tr '\n' ' ')"
needed "$build/zaldor-replay" | grep -q '^libpng' || fail "the replay tool, which writes pictures, does not link libpng"
echo "ok: only the replay tool links libpng"

# --- The font converter is quiet. ----------------------------------------------------------
fonts=/usr/share/consolefonts
"$build/psf2cpp" "$work/Font.cpp" "$fonts/Lat15-VGA8.psf.gz" "$fonts/Lat15-VGA14.psf.gz" \
  "$fonts/Lat15-VGA16.psf.gz" >"$work/psf2cpp.out" 2>&1 || fail "psf2cpp fails: $(cat "$work/psf2cpp.out")"
[ -s "$work/psf2cpp.out" ] && fail "psf2cpp prints during the build: $(cat "$work/psf2cpp.out")"
[ "$(grep -c 'row font' "$work/Font.log")" = 3 ] || fail "psf2cpp's log does not speak of the three fonts"
echo "ok: the font converter prints nothing; its log lists the codes without a glyph"

# --- tools/build.sh is quiet. --------------------------------------------------------------
# The script of the source in a tree of its own, with a cmake before the real one that
# prints as much as a whole build does (and "builds" a game that says it started), or
# fails with an error at the end when FAKE_STATUS says so.
tree=$work/tree
mkdir -p "$tree/tools" "$work/bin"
cp "$source/tools/build.sh" "$source/tools/packages.sh" "$tree/tools/"
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
  for i in $(seq 150); do echo "[ $((i * 100 / 150))%] Building CXX object part$i.cpp.o"; done
  echo "a warning on standard error" >&2
  if [ "${FAKE_STATUS:-0}" != 0 ]; then echo "error: the last part does not compile"; exit "$FAKE_STATUS"; fi
  mkdir -p build && printf '#!/bin/sh\necho "the game starts"\n' >build/zaldor && chmod +x build/zaldor
else
  for i in $(seq 20); do echo "-- Configuring step $i"; done
fi
FAKE
chmod +x "$work/bin/cmake"
build_sh() { (cd "$tree" && PATH="$work/bin:$PATH" bash tools/build.sh "$@" </dev/null 2>&1); }

out=$(VERBOSE= build_sh play)
lines=$(wc -l <<<"$out")
[ "$lines" -le 5 ] && [ "$(tail -1 <<<"$out")" = "the game starts" ] && ! grep -q 'Building CXX\|warning' <<<"$out" ||
  fail "tools/build.sh play prints $lines lines, not a few and then the game: $out"
grep -c 'Building CXX' "$tree/build/build-play.log" | grep -qx 150 && grep -q 'a warning' "$tree/build/build-play.log" ||
  fail "the log of tools/build.sh play does not hold the build's output"
echo "ok: tools/build.sh play prints $lines lines before the game; the build tool's output is in its log"
for verbose in "VERBOSE=1 build_sh play" "VERBOSE= build_sh --verbose play" "VERBOSE= build_sh play --verbose"; do
  out=$(eval "$verbose")
  [ "$(grep -c 'Building CXX' <<<"$out")" = 150 ] && grep -q 'a warning' <<<"$out" ||
    fail "$verbose does not show the build's whole output: $(head -5 <<<"$out")"
done
echo "ok: VERBOSE=1 and --verbose show the build's whole output"
out=$(VERBOSE= FAKE_STATUS=2 build_sh play)
status=$?
lines=$(wc -l <<<"$out")
[ "$status" = 2 ] && grep -q 'failed (status 2)' <<<"$out" && grep -q 'error: the last part does not compile' <<<"$out" &&
  [ "$lines" -le 50 ] && ! grep -q 'the game starts' <<<"$out" ||
  fail "a failing build does not end with status 2 and the log's last lines ($status, $lines lines): $out"
echo "ok: a failing build ends with its status and shows the last $lines lines"
echo "PASS"
