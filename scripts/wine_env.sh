# Sourced by the run and test scripts: one Wine prefix in the build folder,
# set up once for a Japanese desktop, shared by the 64-bit and the 32-bit
# programs (made by the 64-bit Wine, it holds the 32-bit system too), and a
# display.
#   wine_prepare <build-dir>   sets WINEPREFIX to <build-dir>/wineprefix, makes it if needed
#   display_start              starts a private Xvfb (1280 x 800 x 24, or
#                              $XVFB_SCREEN) and points $DISPLAY at it
#   window_manager_start       runs openbox on the display
#   wine_stop / display_stop / window_manager_stop   end what they started
WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine  # the 32-bit loader; runs under qemu here

_wine_reg() {  # key value data
  if ! "$WINE64" reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>"$WINEPREFIX/.reg-error"; then
    echo "wine: could not set $1\\$2 in $WINEPREFIX:" >&2
    cat "$WINEPREFIX/.reg-error" >&2
    return 1
  fi
}

# The module that reserves the 32-bit Wine's address ranges: the one named in
# WINE32_ADDRESS_SPACE (the test command builds it ahead), else built here if
# needed.
_wine32_address_space() {
  local root
  if [ -n "${WINE32_ADDRESS_SPACE:-}" ]; then
    echo "$WINE32_ADDRESS_SPACE"
    return 0
  fi
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  "$root/scripts/build.sh" native32 wine32_address_space >/dev/null || return 1
  echo "$root/build/native32/tests/wine32_address_space.so"
}

wine_prepare() {
  mkdir -p "$1"
  export WINEPREFIX
  WINEPREFIX="$(cd "$1" && pwd)/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=ja_JP.UTF-8
  if [ ! -f "$WINEPREFIX/.vizzel-ready" ]; then
    mkdir -p "$WINEPREFIX"
    # wineboot runs the 32-bit Wine (under qemu-i386 here) to make the
    # prefix's 32-bit side, which needs its address ranges reserved before it
    # starts, as every 32-bit run does (tests/wine32/address_space.c; the
    # 64-bit processes ignore the module). Without them the side was made
    # or not depending on the machine's libraries.
    local address_space
    address_space=$(_wine32_address_space) || return 1
    LD_PRELOAD="$address_space" "$WINE64" wineboot -i >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
      echo "wine: the 32-bit side of the prefix $WINEPREFIX was not made" >&2
      /usr/lib/wine/wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
      return 1
    fi
    local fonts="HKCU\\Software\\Wine\\Fonts\\Replacements"
    _wine_reg "$fonts" 'ＭＳ Ｐゴシック' IPAPGothic
    _wine_reg "$fonts" 'ＭＳ ゴシック' IPAGothic
    _wine_reg "$fonts" 'MS UI Gothic' IPAPGothic
    # No window manager here: Wine draws the frame and the title bar itself.
    _wine_reg 'HKCU\Software\Wine\X11 Driver' Decorated N
    # Unmanaged windows: with no window manager to confirm it, Wine would wait
    # two seconds for every visible window it destroys.
    _wine_reg 'HKCU\Software\Wine\X11 Driver' Managed N
    /usr/lib/wine/wineserver -w
    rm -f "$WINEPREFIX/.reg-error"
    touch "$WINEPREFIX/.vizzel-ready"
  fi
  # Start Wine's server and services outside any test runner, so that they do
  # not hold the runner's output open.
  # (It answers 2, silently, when one already runs for this prefix.)
  /usr/lib/wine/wineserver -p || [ $? = 2 ]
  "$WINE64" cmd /c exit >/dev/null 2>&1 || true
}

wine_stop() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
}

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
