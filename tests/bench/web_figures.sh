#!/usr/bin/env bash
# The page's figures against their references in one run (web_figures.mjs): the game's page
# as built in WEB_BUILD_DIR beside a bare canvas page and a blank page, all served from one
# plain static server on a free port. A figure, not a test.
#
# usage: web_figures.sh WEB_BUILD_DIR NODE_DIR [RUNS]  (5 runs unless given)
#   NODE_DIR has node_modules/puppeteer-core (tools/build.sh web-test installs it in build-web-test/).
set -uo pipefail
web=$(cd "${1:?usage: web_figures.sh WEB_BUILD_DIR NODE_DIR [RUNS]}" && pwd)
node_dir=$(cd "${2:?usage: web_figures.sh WEB_BUILD_DIR NODE_DIR [RUNS]}" && pwd)
runs=${3:-5}
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
for f in index.html zaldor.js zaldor.wasm; do [ -s "$web/$f" ] || fail "$web/$f is not built"; done

. "$source/tests/web/serve.bash"
make_web_work
mkdir "$work/site"
for f in index.html zaldor.js zaldor.wasm; do ln -s "$web/$f" "$work/site/$f"; done
# The reference: one picture of the game's size put into a canvas as soon as the page runs.
cat >"$work/site/bare.html" <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body style="margin:0;background:#000"><canvas id="c" width="640" height="400"></canvas>
<script>
const c = document.getElementById("c").getContext("2d");
const image = new ImageData(640, 400);
for (let i = 0; i < image.data.length; i += 4) { image.data[i + 2] = 170; image.data[i + 3] = 255; }
c.putImageData(image, 0, 0);
window.firstPicture = performance.now();
</script></body></html>
HTML
printf '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>blank</title></head><body></body></html>\n' \
  >"$work/site/blank.html"

serve_static "$work/site"
ZALDOR_SITE="http://127.0.0.1:$port" ZALDOR_NODE_DIR="$node_dir" ZALDOR_RUNS="$runs" \
  timeout 900 node "$source/tests/bench/web_figures.mjs"
