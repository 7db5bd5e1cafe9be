#!/usr/bin/env bash
# Makes the screenshots of the README again: the title's castle front, a play screen and
# the gravestone, each the last screen of a scripted run of the replay tool; and the English
# edition's play screen and main menu in docs/screenshots/.
# Usage: tools/screenshots.sh [BUILD_DIR]   (default build/, which must hold zaldor-replay)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
replay=$build/zaldor-replay
docs=$here/docs
if [ ! -x "$replay" ]; then
  echo "no $replay: build it first (for build/: cmake --preset play && cmake --build --preset replay)" >&2
  exit 1
fi
mkdir -p "$docs"

# Runs a script and keeps the screen on which the program waits when the script is over
# (the replay tool's status 3).
shot() {  # NAME SCRIPT [REPLAY_OPTION...]
  local name=$1 script=$2 status=0
  shift 2
  printf '%s' "$script" | "$replay" "$@" --png "$docs/$name.png" - >/dev/null || status=$?
  if [ "$status" != 3 ]; then
    echo "$name: the run ended with status $status instead of waiting for a key" >&2
    exit 1
  fi
  echo "wrote docs/$name.png"
}

# The title waits for a key on its last scene.
shot castle ''

# Past the title ("x", then "s" for a new game), the matches taken and one step east.
shot play 'type x
type s
line vez sirky
line v
'

# Opening the cottage's window is fatal: the message, then the gravestone.
shot gravestone 'type x
type s
line ote okno
key Enter
'

# The English edition: the play screen one step east of the cottage with the matches, and
# the main menu.
mkdir -p "$docs/screenshots"
shot screenshots/english-play 'type x
type s
line take matches
line e
' --language en
shot screenshots/english-menu 'key Enter
' --language en
