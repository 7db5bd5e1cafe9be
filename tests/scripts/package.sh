#!/usr/bin/env bash
# The game as a user installs it: `cmake --install` into a fresh prefix (every file in its
# place, the desktop entry, the metadata and the manual page valid, the icons at their
# sizes), then the Debian package that cpack makes (its name, its dependencies from the
# libraries the game links, lintian without errors), unpacked into a throw-away root with
# `dpkg -x`: its zaldor --version, and the whole game replayed by its replay tool, played
# as the built one plays it.
#
# usage: package.sh BUILD_DIR SOURCE_DIR
. "$(dirname "${BASH_SOURCE[0]}")/lib/common.bash" "$@"
build=$(cd "$build" && pwd) && source=$(cd "$source" && pwd) || fail "no folder $build or $source"
for tool in desktop-file-validate appstreamcli lintian dpkg-deb dpkg-shlibdeps cpack gzip groff; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is missing (Debian desktop-file-utils, appstream, lintian, dpkg-dev, cmake, groff-base)"
done
need_built zaldor
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "the build names no project version"

# The whole game as the built replay tool plays it, to hold the installed ones against.
"$build/zaldor-replay" --text "$source/tests/data/walkthrough.keys" >"$work/built.txt" 2>&1
[ $? = 0 ] || fail "the built replay tool does not play the whole game: $(tail -3 "$work/built.txt")"

# Plays the whole game with the replay tool REPLAY from a folder far from the source and
# the build; the same screens as the built tool, status 0.
replays_whole_game() {  # REPLAY WHAT
  (cd / && "$1" --text - <"$source/tests/data/walkthrough.keys") >"$work/replayed.txt" 2>&1
  local status=$?
  [ "$status" = 0 ] || fail "$2: the whole game ends with status $status"
  cmp -s "$work/built.txt" "$work/replayed.txt" ||
    fail "$2: the whole game shows other screens than the built replay tool's"
  echo "ok: $2 plays the whole game"
}

# --- cmake --install ------------------------------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install fails: $(tail -3 "$work/install.log")"
expected="bin/zaldor
libexec/zaldor/zaldor-replay
share/applications/zaldor.desktop
share/doc/zaldor/README.md
share/doc/zaldor/changelog.gz
share/doc/zaldor/copyright
share/icons/hicolor/128x128/apps/zaldor.png
share/icons/hicolor/16x16/apps/zaldor.png
share/icons/hicolor/22x22/apps/zaldor.png
share/icons/hicolor/24x24/apps/zaldor.png
share/icons/hicolor/256x256/apps/zaldor.png
share/icons/hicolor/32x32/apps/zaldor.png
share/icons/hicolor/48x48/apps/zaldor.png
share/icons/hicolor/64x64/apps/zaldor.png
share/man/man6/zaldor.6.gz
share/metainfo/io.github.zaldor.metainfo.xml"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$(LC_ALL=C sort <<<"$expected")" ] ||
  fail "cmake --install puts other files: $(diff <(LC_ALL=C sort <<<"$expected") <(echo "$installed"))"
echo "ok: cmake --install puts the game, the replay tool, the desktop files, the manual page and the README in place"

desktop-file-validate "$prefix/share/applications/zaldor.desktop" || fail "the desktop entry is not valid"
grep -qx 'Categories=Game;AdventureGame;' "$prefix/share/applications/zaldor.desktop" ||
  fail "the desktop entry is not in Game;AdventureGame"
appstreamcli validate --no-net "$prefix/share/metainfo/io.github.zaldor.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  fail "the metadata is not valid: $(cat "$work/appstream.txt")"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/io.github.zaldor.metainfo.xml" ||
  fail "the metadata does not name version $version"
echo "ok: the desktop entry and the metadata are valid"

# Free software under the GPL, version 3 or later: the metadata, the copyright file and the
# source's LICENSE say the same.
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$prefix/share/metainfo/io.github.zaldor.metainfo.xml" ||
  fail "the metadata does not name the licence GPL-3.0-or-later"
grep -qx 'License: GPL-3+' "$prefix/share/doc/zaldor/copyright" || fail "the copyright file does not name the licence GPL-3+"
grep -q 'version 3 of the License, or (at your option) any later' "$prefix/share/doc/zaldor/copyright" ||
  fail "the copyright file does not grant version 3 or any later version"
grep -q 'GNU GENERAL PUBLIC LICENSE' "$source/LICENSE" && grep -q 'Version 3, 29 June 2007' "$source/LICENSE" &&
  grep -q 'END OF TERMS AND CONDITIONS' "$source/LICENSE" || fail "LICENSE is not the whole text of the GPL, version 3"
echo "ok: the metadata, the copyright file and LICENSE say GPL, version 3 or later"

for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/zaldor.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8}')
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}px icon is $width x $height"
done
# Drawn from the castle front: the 256px icon has the red of the roof and the brown of the gate.
colours=$(convert "$prefix/share/icons/hicolor/256x256/apps/zaldor.png" -format %c histogram:info:- 2>/dev/null)
[[ $colours == *"#FF5555"* && $colours == *"#AA5500"* ]] || fail "the icon does not show the castle front's roof and gate"
echo "ok: the icons are drawn at every size from 16 to 256 pixels"

gzip -t "$prefix/share/man/man6/zaldor.6.gz" || fail "the manual page is not gzipped"
gzip -dc "$prefix/share/man/man6/zaldor.6.gz" >"$work/zaldor.6"
warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$work/zaldor.6" 2>&1)
[ -z "$warnings" ] || fail "the manual page has mistakes: $warnings"
page=$(LC_ALL=C.UTF-8 groff -man -Tutf8 "$work/zaldor.6" 2>/dev/null | sed 's/.\x08//g')
for option in $("$build/zaldor" --help | grep -o -- '--[a-z-]*' | sort -u) SHELL DISPLAY SDL_ NO_COLOR \
              "EXIT STATUS" konec help; do
  [[ $page == *"$option"* ]] || fail "the manual page does not mention $option"
done
echo "ok: the manual page is gzipped, without mistakes, and names every option"

out=$(cd / && "$prefix/bin/zaldor" --version)
[ "$out" = "Kral Zaldor $version" ] || fail "the installed game's --version prints '$out'"
replays_whole_game "$prefix/libexec/zaldor/zaldor-replay" "the installed replay tool"

# --- The Debian package ----------------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  fail "cpack fails: $(tail -5 "$work/cpack.log")"
deb=$work/deb/zaldor_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "cpack makes no $(basename "$deb"): $(ls "$work/deb")"
depends=$(dpkg-deb -f "$deb" Depends)
# The terminal loads its two libraries when it plays.
loaded=(libchafa.so.0 libtermkey.so.1)
for library in "$build/zaldor" "$build/zaldor-replay"; do
  for needed in $(objdump -p "$library" | awk '/NEEDED/ {print $2}') "${loaded[@]}"; do
    owner=$(dpkg -S "$(readlink -f "$(ldconfig -p | awk -v n="$needed" '$1 == n {print $NF; exit}')")" 2>/dev/null |
      head -1 | cut -d: -f1)
    [ -n "$owner" ] || continue
    [[ ", $depends" == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
      fail "the package does not depend on $owner, which holds $needed: $depends"
  done
done
echo "ok: $(basename "$deb") depends on the packages of every library the game links or loads"
lintian "$deb" >"$work/lintian.txt" 2>/dev/null
grep -q '^E:' "$work/lintian.txt" && fail "lintian reports errors: $(grep '^E:' "$work/lintian.txt")"
echo "ok: lintian reports no errors ($(grep -c '^W:' "$work/lintian.txt") warnings)"

root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x cannot unpack the package"
out=$(cd / && "$root/usr/games/zaldor" --version)
[ "$out" = "Kral Zaldor $version" ] || fail "the packaged game's --version prints '$out'"
echo "ok: the packaged game prints '$out'"
[[ $page == *"/usr/libexec/zaldor/zaldor-replay"* ]] ||
  fail "the manual page does not name the replay tool where the package puts it"
replays_whole_game "$root/usr/libexec/zaldor/zaldor-replay" "the packaged replay tool"

echo "PASS"
