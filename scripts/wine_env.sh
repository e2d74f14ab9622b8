# Sourced by the run and test scripts: a Wine prefix in the build folder, set
# up once for a Japanese desktop, and a display.
#   wine_prepare <build-dir>   sets WINEPREFIX, creates the prefix if needed
#   display_start              starts a private Xvfb when there is no display
#   wine_stop / display_stop   end what the two started
WINE64=/usr/lib/wine/wine64

wine_prepare() {
  export WINEPREFIX="$1/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LANG=ja_JP.UTF-8
  if [ ! -f "$WINEPREFIX/.vizzel-ready" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE64" wineboot -i >/dev/null 2>&1 || true
    local reg="HKCU\\Software\\Wine\\Fonts\\Replacements"
    "$WINE64" reg add "$reg" /v 'ＭＳ Ｐゴシック' /d IPAPGothic /f >/dev/null 2>&1
    "$WINE64" reg add "$reg" /v 'ＭＳ ゴシック' /d IPAGothic /f >/dev/null 2>&1
    "$WINE64" reg add "$reg" /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null 2>&1
    # No window manager here: Wine draws the frame and the title bar itself.
    "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    # Unmanaged windows: with no window manager to confirm it, Wine would wait
    # two seconds for every visible window it destroys.
    "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.vizzel-ready"
  fi
  # Start Wine's server and services outside any test runner, so that they do
  # not hold the runner's output open.
  /usr/lib/wine/wineserver -p
  "$WINE64" cmd /c exit >/dev/null 2>&1 || true
}

wine_stop() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
}

XVFB_PID=
display_start() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in 91 92 93 94 95 96 97 98 99; do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  done
  echo "could not start Xvfb" >&2
  return 1
}

display_stop() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  XVFB_PID=
}
