# Sourced by the run, test and benchmark scripts: a private X display and a
# window manager on it.
#   display_start              starts a private Xvfb (1280 x 800 x 24, or
#                              $XVFB_SCREEN) and points $DISPLAY at it
#   window_manager_start       runs openbox on the display
#   display_stop / window_manager_stop   end what they started
# Tests, soaks and benchmarks type, click, cover the screen and change its
# layout: they always run on an X server of their own, never on the user's
# desktop, whatever $DISPLAY says. The server picks a free display number
# itself (-displayfd), so checkouts running side by side do not collide;
# display_stop puts the caller's $DISPLAY back.
_VIZZEL_BUILD="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"
XVFB_PID=
_OUTER_DISPLAY=
display_start() {
  local numbers n=
  mkdir -p "$_VIZZEL_BUILD"
  numbers="$_VIZZEL_BUILD/.display.$$"
  _OUTER_DISPLAY=${DISPLAY-unset}
  # -noreset: by default the server starts over whenever its last client
  # goes, and a program connecting in that moment is refused (openbox
  # once failed to start right after the readiness check's disconnect).
  # XVFB_ARGS: more of the server's options (say, an extension left out).
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x800x24}" -nolisten tcp -noreset ${XVFB_ARGS:-} \
    3>"$numbers" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    n=$(cat "$numbers" 2>/dev/null) || true
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numbers"
  if [ -z "$n" ]; then
    echo "could not start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

# A small real window manager on the private display, so windows get frames.
WM_PID=
window_manager_start() {
  local log="$_VIZZEL_BUILD/.openbox.$$.log"
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "a window manager already runs on $DISPLAY" >&2
    return 1
  fi
  # Its own log and cache under the build folder, not in the user's home.
  XDG_CACHE_HOME="$_VIZZEL_BUILD/openbox-cache" openbox --sm-disable >"$log" 2>&1 &
  WM_PID=$!
  export VIZZEL_WM_PID=$WM_PID  # for the contract's drill of a loaded manager
  # openbox says it runs before it frames windows: the start is done once it
  # has framed a window of our own (a small picture, gone again after).
  local probe=
  for _ in $(seq 100); do
    if [ -z "$probe" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      display -size 8x8 -geometry +0+0 -title vizzel-wm-probe xc:gray >/dev/null 2>&1 &
      probe=$!
    fi
    if [ -n "$probe" ] && xprop -name vizzel-wm-probe _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
      kill "$probe" 2>/dev/null || true
      wait "$probe" 2>/dev/null || true
      rm -f "$log"
      return 0
    fi
    sleep 0.1
  done
  [ -z "$probe" ] || { kill "$probe" 2>/dev/null || true; wait "$probe" 2>/dev/null || true; }
  echo "openbox did not start on $DISPLAY within 10 s:" >&2
  cat "$log" >&2
  rm -f "$log"
  return 1
}
window_manager_stop() {
  [ -n "$WM_PID" ] || return 0
  kill -CONT "$WM_PID" 2>/dev/null || true
  kill "$WM_PID" 2>/dev/null || true
  # openbox now and then hangs in its own exit (a lock taken in its signal
  # handler): ended for good after a moment.
  for _ in $(seq 30); do kill -0 "$WM_PID" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$WM_PID" 2>/dev/null || true
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=
  unset VIZZEL_WM_PID
  # The manager we started leaves its check window's id on the root.
  xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}

display_stop() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
  if [ "$_OUTER_DISPLAY" = unset ]; then unset DISPLAY; else export DISPLAY=$_OUTER_DISPLAY; fi
}
