# Sourced by the page's scripts after they have set $work and fail: serves DIR from a plain
# static server on a free port, as any web host would serve it; sets $port and $server_pid
# (the caller ends the server).
serve_static() {  # DIR
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >"$work/server.log" 2>&1 &
  server_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the web server did not start: $(cat "$work/server.log")"
}
