# Helpers for the end-to-end scripts: start the program, read pixels of the
# screen, stop it.
set -euo pipefail
WINE64=/usr/lib/wine/wine64
mkdir -p "$SCREENSHOTS"
PROGRAM_PID=

# The first visible window whose name matches, once it shows; nothing after
# `seconds`. A window that goes away while the search reads it makes that
# one search fail (xdotool stops at the X error), not the wait.
find_window() {  # pattern seconds
  local end=$((SECONDS + $2)) found
  while :; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    [ $SECONDS -ge $end ] && return 0
    sleep 0.1
  done
}

# A window's client area on the screen (inside any frame): "x y width height".
client_area() {  # window, or root
  if [ "$1" = root ]; then set -- -root; else set -- -id "$1"; fi
  xwininfo "$@" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x + 0, y + 0, w + 0, h + 0 }'
}

# A known picture over the whole screen, under every window of the program.
# It is a window of its own rather than the root's background, which Wine's
# desktop paints over when its notification area first appears. The program
# takes its shot as it starts, so the picture must be on the screen by then,
# not only its window: on a busy machine a mapped window stays black for a
# while. A few of its pixels, away from where the program's windows go, are
# waited for where the window's client shows them (inside a frame when a
# window manager runs).
BACKDROP_PIDS=()
show_backdrop() {  # file
  local window x y want got end=$((SECONDS + 30)) f="$SCREENSHOTS/.backdrop.png"
  display -geometry +0+0 -borderwidth 0 -title backdrop "$1" 2>"$SCREENSHOTS/.display.log" &
  BACKDROP_PIDS+=($!)
  window=$(find_window backdrop 10)
  want=$(pixels "$1" 2 2 1000 600 1200 150)
  while :; do
    read -r x y _ < <(client_area "$window")
    got=
    import -window root "$f" 2>/dev/null &&
      got=$(pixels "$f" $((2 + x)) $((2 + y)) $((1000 + x)) $((600 + y)) $((1200 + x)) $((150 + y)))
    colours_near "$got" "$want" && return 0
    if [ $SECONDS -ge $end ]; then
      echo "the backdrop did not show in 30 s (window ${window:-none} at $x,$y; pixels $got, not $want)" >&2
      cat "$SCREENSHOTS/.display.log" >&2
      return 1
    fi
    sleep 0.2
  done
}

pattern_on_root() {
  local f="$SCREENSHOTS/pattern.png"
  [ -f "$f" ] || convert -size 1280x800 gradient:red-blue \( -size 1280x800 gradient:lime-black -rotate 90 -resize 1280x800\! \) -compose Screen -composite "$f"
  show_backdrop "$f"
}

# The loader that runs the program: the 64-bit Wine unless told otherwise.
WINE_LOADER=${WINE_LOADER:-$WINE64}
start_program() {  # [window name] [seconds to wait for it]
  "$WINE_LOADER" "$VIZZEL_EXE" &
  PROGRAM_PID=$!
  WINDOW=$(find_window "${1:-Vizzel}" "${2:-30}")
  sleep 0.7
}

# The Linux program started in Japanese and its window found; the run ends,
# failing, when the window does not show.
start_native_lens() {  # [window name pattern]
  WINE_LOADER=env
  export LANG=ja_JP.UTF-8
  start_program "${1:- 倍$}" 30
  [ -n "$WINDOW" ] || { echo "FAIL: no lens window"; exit 1; }
}

# Waits until a screen pixel has the given colour; false after `seconds`.
wait_pixel() {  # x y "r,g,b" seconds
  local end=$((SECONDS + $4)) f="$SCREENSHOTS/.poll.png"
  while :; do
    import -window root "$f" 2>/dev/null && [ "$(pixel "$f" "$1" "$2")" = "$3" ] && return 0
    [ $SECONDS -ge $end ] && return 1
    sleep 1
  done
}

# Waits until the window's name is the given one; false after `seconds`.
wait_name() {  # name seconds
  local end=$((SECONDS + $2))
  until [ "$(xdotool getwindowname "$WINDOW" 2>/dev/null)" = "$1" ]; do
    [ $SECONDS -ge $end ] && return 1
    sleep 1
  done
}

# A pattern in which every pixel of a 1280 x 800 screen has its own colour:
# red the column's low byte, green the row's, blue their high bits.
unique_pattern_on_root() {
  local w h f
  read -r _ _ w h < <(client_area root)
  f="$SCREENSHOTS/unique_pattern_${w}x$h.png"
  if [ ! -f "$f" ]; then
    awk -v w="$w" -v h="$h" 'BEGIN {
      print "P3"; print w, h; print 255
      for (y = 0; y < h; y++) {
        line = ""
        for (x = 0; x < w; x++) line = line (x % 256) " " (y % 256) " " (int(x / 256) * 16 + int(y / 256) * 4) " "
        print line
      }
    }' > "$SCREENSHOTS/.unique.ppm"
    convert "$SCREENSHOTS/.unique.ppm" "$f"
    rm -f "$SCREENSHOTS/.unique.ppm"
  fi
  show_backdrop "$f"
}
# The colour of pattern pixel (x, y), as pixel() writes it.
unique_pixel() { echo "$(($1 % 256)),$(($2 % 256)),$(($1 / 256 * 16 + $2 / 256 * 4))"; }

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
# Whether two lists of colours agree within 1 a channel (a 16-bit picture
# shows on an 8-bit screen rounded either way).
colours_near() {  # "r,g,b ..." "r,g,b ..."
  [ -n "$1" ] && awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, /[, ]+/); if (n != split(b, y, /[, ]+/)) exit 1
    for (i = 1; i <= n; i++) if (x[i] - y[i] > 1 || y[i] - x[i] > 1) exit 1
  }'
}
pixels() {  # file x y [x y]... -> "r,g,b r,g,b ...", read in one go
  local file=$1 format=
  shift
  while [ $# -ge 2 ]; do
    format+='%[fx:int(255*p{'"$1"','"$2"'}.r)],%[fx:int(255*p{'"$1"','"$2"'}.g)],%[fx:int(255*p{'"$1"','"$2"'}.b)] '
    shift 2
  done
  convert "$file" -format "$format" info:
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
