# Sourced by the window tests after common.bash: what they need to drive a real X server,
# the server and a window manager, both ended when the script ends.

xvfb_pid=
wm_pid=
stop_xserver() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wm_pid= xvfb_pid=
}
at_exit stop_xserver

# Skips the rest of the test (status 0) when Xvfb or xdotool is missing; fails when the
# capture tools are missing. WHAT names what is skipped.
require_x_tools() {
  local what=$1 tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $what, $tool is not installed (Debian packages xvfb and xdotool)"
      exit 0
    fi
  done
  command -v convert >/dev/null 2>&1 || fail "ImageMagick's convert is missing (Debian imagemagick)"
  /usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing (Debian python3-xlib)"
}

# Starts Xvfb on a free display number and points DISPLAY at it, with SDL's silent audio.
# (The server itself takes the first number whose lock it can make, so that servers started
# at once by tests in parallel never share one.)
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -1 "$work/display")
  unset WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=dummy
}

# Starts a window manager (openbox) on the X server, so that the window is framed and its
# requests for full screen are granted. Sets $wm_pid.
start_window_manager() {
  command -v openbox >/dev/null 2>&1 || fail "openbox is missing (Debian openbox)"
  command -v xprop >/dev/null 2>&1 || fail "xprop is missing (Debian x11-utils)"
  # On a loaded machine openbox now and then fails to connect to a server that serves every
  # other client: it is started again, a few times, before that counts as a failure.
  local attempt
  for attempt in 1 2 3 4 5; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    echo "openbox did not start (attempt $attempt): $(cat "$work/openbox.log")"
    sleep 0.5
  done
  fail "openbox does not start: $(cat "$work/openbox.log")"
}
