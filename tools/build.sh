#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds into build/ and then either
# starts the game ("play"), runs the tests ("test": the suite, then the web page in headless
# Chromium) or makes the Debian package
# build/zaldor_<version>_<arch>.deb ("deb"). "web" builds the web page into build-web/ and
# serves it on http://127.0.0.1:8000/; "web-test" builds it and drives it in headless
# Chromium against the replay tool of build/.
#
# Quiet by default: what apt-get, cmake, make and npm print goes to build/build-WHAT.log, and
# the terminal shows a line for each step (on a terminal, with the build's progress counting
# in place); a step that fails shows the last lines of the log. VERBOSE=1 or --verbose shows
# everything as it comes (the compiler's command lines too).
set -euo pipefail

verbose=
[[ ${VERBOSE:-0} == 0 ]] || verbose=1
what=
for argument in "$@"; do
  case $argument in
    --verbose) verbose=1 ;;
    *) [ -n "$what" ] || what=$argument ;;
  esac
done
what=${what:-play}
# The build tool reads VERBOSE too; the test command's second half (web-test) inherits it.
if [ -n "$verbose" ]; then export VERBOSE=1; else unset VERBOSE; fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

# Playing needs the first list alone; the tests build with the second and run with the third.
build_packages=(build-essential cmake pkg-config gettext zlib1g-dev libpng-dev libsdl2-dev libvterm-dev
                libchafa-dev libtermkey-dev libx11-dev
                console-setup-linux)
test_build_packages=(libgtest-dev libbenchmark-dev)
test_packages=(xvfb xdotool imagemagick python3-xlib python3-numpy x11-utils procps tmux openbox
               desktop-file-utils appstream lintian groff-base xterm kitty)
web_packages=(emscripten cmake make gettext g++ zlib1g-dev console-setup-linux python3)
web_test_packages=(chromium)
# Node.js and npm from Debian, unless a Node.js with its own npm is there already.
command -v node >/dev/null && command -v npm >/dev/null || web_test_packages+=(nodejs npm)

# Each builds with the CMake presets of CMakePresets.json: play (and deb) and test in build/,
# web in build-web/.
case "$what" in
  play) packages=("${build_packages[@]}"); preset=play ;;
  test) packages=("${build_packages[@]}" "${test_build_packages[@]}" "${test_packages[@]}"
                  "${web_packages[@]}" "${web_test_packages[@]}"); preset=test ;;
  deb) packages=("${build_packages[@]}"); preset=play ;;
  web) packages=("${web_packages[@]}") ;;
  web-test) packages=("${build_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
  *) echo "usage: tools/build.sh play|test|deb|web|web-test" >&2; exit 2 ;;
esac

log=$here/build/build-$what.log
if [ -z "$verbose" ]; then
  mkdir -p build
  : >"$log"
  echo "The build's whole output goes to ${log#"$here"/} (VERBOSE=1 shows it here)."
fi

# Runs one step: on the terminal its name (and the build tool's percentage, in place), its
# output into the log; when it fails, the log's last lines and its status.
step() {  # LABEL COMMAND...
  local label=$1 status line shown=
  shift
  if [ -n "$verbose" ]; then
    "$@"
    return
  fi
  printf '\n== %s: %s\n' "$label" "$*" >>"$log"
  [ -t 1 ] && printf '%s' "$label" || echo "$label"
  set +e
  "$@" 2>&1 | tee -a "$log" | while IFS= read -r line; do
    [ -t 1 ] && [[ $line =~ ^\[\ *([0-9]+)%\] ]] && [ "${BASH_REMATCH[1]}" != "$shown" ] || continue
    shown=${BASH_REMATCH[1]}
    printf '\r%s: %s%%' "$label" "$shown"
  done
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" != 0 ]; then
    [ -t 1 ] && printf '\r\033[K'
    { echo "$label failed (status $status); the last lines of ${log#"$here"/}:"
      tail -n 40 "$log"
      echo "(VERBOSE=1 bash tools/build.sh $what shows the whole output as it comes)"; } >&2
    exit "$status"
  fi
  if [ -t 1 ]; then printf '\r\033[K%s: done\n' "$label"; fi
}

. "$here/tools/packages.sh"
[ -n "$verbose" ] || PACKAGES_LOG=$log
install_missing_packages "${packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)

# The web page: the font converter for this machine (where the web preset looks for it),
# then the game with emscripten.
build_web() {
  mkdir -p build-web-host
  if [ ! build-web-host/psf2cpp -nt tools/psf2cpp.cpp ]; then
    step "Building the font converter in build-web-host/" c++ -O2 -std=c++20 tools/psf2cpp.cpp -lz -o build-web-host/psf2cpp
  fi
  step "Configuring the web page's build in build-web/" cmake --preset web
  step "Building the web page in build-web/" cmake --build --preset web -j"$jobs"
}

case "$what" in
  web)
    build_web
    echo "The game is at http://127.0.0.1:8000/ (build-web/ can be copied to any static web host)."
    cd build-web && exec python3 -m http.server 8000 --bind 127.0.0.1 ;;
  web-test)
    build_web
    # The replay tool, in build/ as the test command leaves it (or built for it alone).
    [ -f build/CMakeCache.txt ] || step "Configuring the build in build/" cmake --preset play
    step "Building the replay tool in build/" cmake --build --preset replay -j"$jobs"
    # The browser driver from the npm registry, without a browser of its own.
    mkdir -p build-web-test
    cp tests/web/package.json build-web-test/
    step "Installing the browser driver in build-web-test/" \
      env -C build-web-test PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error
    exec bash tests/web/web_page.sh build build-web build-web-test ;;
esac

step "Configuring the build in build/" cmake --preset "$preset"
step "Building the game in build/" cmake --build --preset "$preset" -j"$jobs"

case "$what" in
  play) exec ./build/zaldor ;;
  test) ctest --preset test -j"$jobs"
        exec bash "$here/tools/build.sh" web-test ;;
  deb) (cd build && cpack -G DEB >cpack.log 2>&1) || { cat build/cpack.log >&2; exit 1; }
       ls "$here"/build/zaldor_*.deb ;;
esac
