#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds into build/ and then either
# starts the game ("play"), runs the tests ("test") or makes the Debian package
# build/zaldor_<version>_<arch>.deb ("deb").
set -euo pipefail

what=${1:-play}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

# Playing needs the first list alone; the tests build with the second and run with the third.
build_packages=(build-essential cmake pkg-config zlib1g-dev libpng-dev libsdl2-dev libvterm-dev
                libchafa-dev libtermkey-dev libx11-dev
                console-setup-linux)
test_build_packages=(libgtest-dev libbenchmark-dev)
test_packages=(xvfb xdotool imagemagick python3-xlib x11-utils procps tmux openbox
               desktop-file-utils appstream lintian groff-base)

case "$what" in
  play) packages=("${build_packages[@]}"); testing=OFF ;;
  test) packages=("${build_packages[@]}" "${test_build_packages[@]}" "${test_packages[@]}"); testing=ON ;;
  deb) packages=("${build_packages[@]}"); testing=OFF ;;
  *) echo "usage: tools/build.sh play|test|deb" >&2; exit 2 ;;
esac

. "$here/tools/packages.sh"
install_missing_packages "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$testing" >/dev/null
cmake --build build -j"$jobs"

case "$what" in
  play) exec ./build/zaldor ;;
  test) ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 ;;
  deb) (cd build && cpack -G DEB >cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
       ls "$here"/build/zaldor_*.deb ;;
esac
