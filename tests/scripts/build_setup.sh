#!/usr/bin/env bash
# The build links what it uses and asks for no more: configured without the tests (the play
# preset, which this machine's cmake reads with the others) it looks for neither test
# framework and makes no test program; the game does not link the picture library that only
# the replay tool needs; the font converter keeps its list of missing codes in a log and
# prints nothing.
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
echo "PASS"
