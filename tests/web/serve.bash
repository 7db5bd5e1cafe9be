# Sourced by the page's scripts once they have fail.

# A work dir of the script's own ($work); when the script ends, the server that serve_static
# started ends and the dir goes.
make_web_work() {
  work=$(mktemp -d)
  server_pid=
  trap end_web_work EXIT
}
end_web_work() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

# Serves DIR from a plain static server on a free port, as any web host would serve it;
# sets $port and $server_pid.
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
