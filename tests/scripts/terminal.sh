#!/usr/bin/env bash
# The game in a real terminal (tmux), held against the headless console's screens for the
# same keys, and every way out of it; see terminal_pane.py.
#
# usage: terminal.sh BUILD_DIR SOURCE_DIR [RUN...]
set -uo pipefail
build=${1:?usage: terminal.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: terminal.sh BUILD_DIR SOURCE_DIR}
shift 2
for tool in tmux python3 pgrep; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/build.sh test installs it)"; exit 1; }
done
[ -x "$build/zaldor" ] || { echo "FAIL: $build/zaldor is not built"; exit 1; }
exec /usr/bin/python3 "$source/tests/scripts/terminal_pane.py" "$build" "$source" "$@"
