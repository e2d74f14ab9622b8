# Helpers for the end-to-end scripts: start the program, read pixels of the
# screen, stop it.
set -euo pipefail
WINE64=/usr/lib/wine/wine64
mkdir -p "$SCREENSHOTS"
PROGRAM_PID=

# A known picture over the whole screen, under every window of the program.
# It is a window of its own rather than the root's background, which Wine's
# desktop paints over when its notification area first appears.
BACKDROP_PIDS=()
show_backdrop() {  # file
  display -geometry +0+0 -borderwidth 0 -title backdrop "$1" 2>/dev/null &
  BACKDROP_PIDS+=($!)
  timeout 10 xdotool search --sync --onlyvisible --name backdrop >/dev/null || true
  sleep 0.5
}

pattern_on_root() {
  local f="$SCREENSHOTS/pattern.png"
  [ -f "$f" ] || convert -size 1280x800 gradient:red-blue \( -size 1280x800 gradient:lime-black -rotate 90 -resize 1280x800\! \) -compose Screen -composite "$f"
  show_backdrop "$f"
}

start_program() {
  "$WINE64" "$VIZZEL_EXE" &
  PROGRAM_PID=$!
  WINDOW=$(timeout 30 xdotool search --sync --onlyvisible --name "${1:-Vizzel}" | head -n 1)
  sleep 0.7
}

stop_program() {
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null || true
  "$WINE64" taskkill /f /im Vizzel.exe >/dev/null 2>&1 || true
  wait "$PROGRAM_PID" 2>/dev/null || true
}
cleanup() {
  stop_program
  for pid in "${BACKDROP_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

screenshot() {  # name -> path
  local f="$SCREENSHOTS/$1.png"
  import -window root "$f"
  echo "$f"
}

pixel() {  # file x y -> "r,g,b"
  convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

geometry() {  # the window's outer size as WxH
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  echo "${WIDTH}x${HEIGHT}"
}

drag() {  # x0 y0 x1 y1: the left button held from one point to another
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
  sleep 0.5
}

FAILED=0
expect_eq() {  # what expected actual
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected $2, got $3"; FAILED=1; fi
}

finish() {
  exit "$FAILED"
}
