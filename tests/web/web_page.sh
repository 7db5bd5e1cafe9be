#!/usr/bin/env bash
# The game's web page end to end: its size, then the page served on 127.0.0.1 (a free
# port) and played in headless Chromium by web_page.mjs against the replay tool.
#
# usage: web_page.sh BUILD_DIR WEB_BUILD_DIR NODE_DIR [SCREENSHOT_DIR]
#   BUILD_DIR has zaldor-replay, WEB_BUILD_DIR the page, NODE_DIR node_modules/puppeteer-core.
set -uo pipefail

build=$(cd "${1:?usage: web_page.sh BUILD_DIR WEB_BUILD_DIR NODE_DIR}" && pwd)
web=$(cd "${2:?usage: web_page.sh BUILD_DIR WEB_BUILD_DIR NODE_DIR}" && pwd)
node_dir=$(cd "${3:?usage: web_page.sh BUILD_DIR WEB_BUILD_DIR NODE_DIR}" && pwd)
screenshots=${4:-}
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fail() { echo "FAIL: $*"; exit 1; }
for f in index.html zaldor.js zaldor.wasm; do [ -s "$web/$f" ] || fail "$web/$f is not built"; done
[ -x "$build/zaldor-replay" ] || fail "$build/zaldor-replay is not built"
[ -x "$build/zaldor-read-each" ] || fail "$build/zaldor-read-each is not built"
[ -x /usr/bin/chromium ] || fail "chromium is not installed"
[ -d "$node_dir/node_modules/puppeteer-core" ] || fail "puppeteer-core is not installed in $node_dir"

js=$(stat -c %s "$web/zaldor.js")
wasm=$(stat -c %s "$web/zaldor.wasm")
echo "sizes: zaldor.wasm $wasm bytes, zaldor.js $js bytes, together $((js + wasm)) bytes"
[ $((js + wasm)) -lt 1500000 ] || fail "zaldor.wasm and zaldor.js take $((js + wasm)) bytes, not under 1.5 MB"
echo "ok: zaldor.wasm and zaldor.js together under 1.5 MB"
for f in index.html zaldor.js zaldor.wasm sw.js manifest.webmanifest icon-192.png icon-512.png zaldor-program.js; do
  [ -s "$web/$f" ] || fail "$web/$f is not built"
  echo "size of $f: $(stat -c %s "$web/$f") bytes, $(gzip -9 -c "$web/$f" | wc -c) gzipped"
done

. "$source/tests/web/serve.bash"
make_web_work
serve_static "$web"
echo "the page is served on http://127.0.0.1:$port/"

ZALDOR_REPLAY="$build/zaldor-replay" ZALDOR_READ_EACH="$build/zaldor-read-each" ZALDOR_URL="http://127.0.0.1:$port/index.html" ZALDOR_WEB_DIR="$web" \
  ZALDOR_WALKTHROUGH="$source/tests/data/walkthrough.keys" ZALDOR_OUT="$work/out" \
  ZALDOR_NODE_DIR="$node_dir" ZALDOR_SCREENSHOTS="$screenshots" \
  timeout 900 node "$source/tests/web/web_page.mjs"
status=$?
if [ "$status" != 0 ] && [ -n "${ZALDOR_KEEP:-}" ]; then
  cp -r "$work/out" "$ZALDOR_KEEP" && echo "the pictures are kept in $ZALDOR_KEEP"
fi
exit "$status"
