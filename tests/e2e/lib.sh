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
  [ -n "$1" ] || { echo 0 0 0 0; return 0; }  # (xwininfo with no window waits for a click)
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
# The window answers no key and no click, so a stray one (a click meant for
# a lens not yet shown) opens nothing that would take the keyboard.
BACKDROP_PIDS=()
BACKDROP_WINDOW="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/tools/backdrop_window"
backdrop_window_built() {
  local source
  source="$(dirname "${BASH_SOURCE[0]}")/backdrop_window.cpp"
  [ "$BACKDROP_WINDOW" -nt "$source" ] && return 0
  mkdir -p "$(dirname "$BACKDROP_WINDOW")"
  g++ -std=c++20 -O1 -o "$BACKDROP_WINDOW.$$" "$source" -lxcb && mv -f "$BACKDROP_WINDOW.$$" "$BACKDROP_WINDOW"
}
# A picture in such a window, titled, at the screen's top left or where
# asked; $! is the window's program.
picture_window() {  # file title [x y]
  backdrop_window_built
  convert "$1" -depth 8 ppm:- | "$BACKDROP_WINDOW" "${@:2}" 2>"$SCREENSHOTS/.backdrop.log" &
}
show_backdrop() {  # file
  local window x y want got end=$((SECONDS + 30)) f="$SCREENSHOTS/.backdrop.png"
  picture_window "$1" backdrop
  BACKDROP_PIDS+=($!)
  window=$(find_window backdrop 10)
  [ -n "$window" ] || { echo "the backdrop did not show" >&2; cat "$SCREENSHOTS/.backdrop.log" >&2; return 1; }
  want=$(pixels "$1" 2 2 1000 600 1200 150)
  while :; do
    read -r x y _ < <(client_area "$window")
    got=
    import -window root "$f" 2>/dev/null &&
      got=$(pixels "$f" $((2 + x)) $((2 + y)) $((1000 + x)) $((600 + y)) $((1200 + x)) $((150 + y)))
    colours_near "$got" "$want" && return 0
    if [ $SECONDS -ge $end ]; then
      echo "the backdrop did not show in 30 s (window ${window:-none} at $x,$y; pixels $got, not $want)" >&2
      cat "$SCREENSHOTS/.backdrop.log" >&2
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

# Runs the command until it succeeds; false after `seconds`.
wait_for() {  # seconds command...
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.1
  done
}
# Whether the command prints exactly the text.
prints() {  # text command...
  [ "$("${@:2}" 2>/dev/null)" = "$1" ]
}

# The loader that runs the program: the 64-bit Wine unless told otherwise,
# with WINE_LOADER_ENV (NAME=value words) in its environment only.
WINE_LOADER=${WINE_LOADER:-$WINE64}
# Starts the program and waits for its window, then for the end of its
# start-up, which puts the mouse cursor on the about panel's OK button: from
# then on it takes keys and clicks. WINDOW is empty when no window showed.
start_program() {  # [window name] [seconds to wait for it]
  local seconds=${2:-30}
  env ${WINE_LOADER_ENV:-} "$WINE_LOADER" "$VIZZEL_EXE" &
  PROGRAM_PID=$!
  WINDOW=$(find_window "${1:-Vizzel}" "$seconds")
  [ -n "$WINDOW" ] || return 0
  wait_for "$seconds" pointer_in_window || echo "start_program: the pointer never came into the window"
}

# Keys typed into the lens (xdotool's words: options, then keys), as a
# person types them: once the lens has the X input focus, through XTEST, so
# that each key goes down and up in the X server. (xdotool's --window sends
# a key as an event of its own when the window has not the focus, which the
# lens may not take, and decides again for the release: a key that takes the
# lens off the screen stayed held down, its repeats typed into every window
# that came to the front.)
lens_keys() {  # [xdotool key options] keys
  wait_for 5 lens_has_focus || echo "lens_keys: the lens has not the keyboard (focus: $(xdotool getwindowfocus -f 2>/dev/null))"
  xdotool key "$@"
}
window_has_focus() { [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }  # window
lens_has_focus() { window_has_focus "$WINDOW"; }

# Whether the mouse pointer lies inside the program's window.
pointer_in_window() {
  local x y w h px py
  read -r px py < <(xdotool getmouselocation 2>/dev/null | sed 's/x:\([0-9-]*\) y:\([0-9-]*\).*/\1 \2/')
  read -r x y w h < <(client_area "$WINDOW")
  [ -n "${px:-}" ] && [ "$w" -gt 0 ] && [ "$px" -ge "$x" ] && [ "$px" -lt $((x + w)) ] &&
    [ "$py" -ge "$y" ] && [ "$py" -lt $((y + h)) ]
}

# The Linux program started in Japanese and its window found; the run ends,
# failing, when the window does not show.
start_native_lens() {  # [window name pattern]
  WINE_LOADER=env
  export LANG=ja_JP.UTF-8
  # Qt's run-time folder (it takes one in /tmp when none is set) in the build folder.
  XDG_RUNTIME_DIR=$(scratch_folder runtime)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  start_program "${1:- 倍$}" 30
  [ -n "$WINDOW" ] || { echo "FAIL: no lens window"; exit 1; }
}

# Waits until a screen pixel has the given colour (within 1 a channel, as a
# picture's file and the screen may round apart); false after `seconds`.
wait_pixel() {  # x y "r,g,b" seconds
  wait_for "$4" screen_pixel_near "$1" "$2" "$3"
}
screen_pixel_near() {  # x y "r,g,b"
  local f="$SCREENSHOTS/.poll.png"
  import -window root "$f" 2>/dev/null && colours_near "$(pixel "$f" "$1" "$2")" "$3"
}

# The lens window's about panel: its colour at a point of the window, (dx,
# dy) from its corner (inside a frame the window draws itself), waited for
# and checked in a screenshot named `name`.
expect_about_panel() {  # name dx dy
  local x y
  read -r x y _ _ < <(client_area "$WINDOW")
  wait_pixel $((x + $2)) $((y + $3)) "255,238,204" 20 || true
  expect_eq "the about panel" "255,238,204" "$(pixel "$(screenshot "$1")" $((x + $2)) $((y + $3)))"
}

# Waits until the window's name is the given one; false after `seconds`.
wait_name() {  # name seconds
  wait_for "$2" prints "$1" xdotool getwindowname "$WINDOW"
}

# The window's outer place and size, "x,y wxh".
place() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WINDOW" 2>/dev/null | grep -v '^WINDOW=')"
  echo "${X:-?},${Y:-?} ${WIDTH:-?}x${HEIGHT:-?}"
}
# Waits until the window's place and size are the given ones; false after `seconds`.
wait_place() {  # "x,y wxh" seconds
  wait_for "$2" prints "$1" place
}
# Waits until the window's client area (inside any frame) is the given one,
# "x y width height"; false after `seconds`.
wait_client_area() {  # "x y w h" seconds
  wait_for "$2" prints "$1" client_area "$WINDOW"
}
# How many visible windows have a name that matches.
shown_count() {  # name pattern
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}
# Waits until as many of the program's windows as given are shown (1) or
# none (0), found by name; false after `seconds`.
wait_shown_count() {  # count name seconds
  wait_for "$3" prints "$1" shown_count "$2"
}

# How long a menu may take to open (longer for an emulated program).
MENU_WAIT=${MENU_WAIT:-5}
# The visible top-level windows without a name: menus (Qt's and Wine's alike).
unnamed_windows() {
  local w
  for w in $(xdotool search --onlyvisible --maxdepth 1 --name '^$' 2>/dev/null); do echo "$w"; done | sort
}
# Waits until a menu opens (a visible unnamed window that the list given did
# not hold) and prints its id and top-left corner, "id x y"; nothing after
# `seconds`.
wait_menu() {  # "windows before" seconds
  local end=$((SECONDS + $2)) w x y
  while :; do
    for w in $(comm -13 <(echo "$1") <(unnamed_windows)); do
      read -r x y _ < <(client_area "$w")
      echo "$w $x $y"
      return 0
    done
    [ $SECONDS -ge $end ] && return 0
    sleep 0.1
  done
}
# Sends the keys (xdotool key's words) and waits for the menu they open; its
# "id x y" as wait_menu gives it.
menu_by_keys() {  # key...
  local before
  before=$(unnamed_windows)
  xdotool key "$@"
  wait_menu "$before" "$MENU_WAIT"
}
# A click of the right button where the mouse is, and the menu it opens.
menu_by_right_click() {
  local before
  before=$(unnamed_windows)
  xdotool click 3
  wait_menu "$before" "$MENU_WAIT"
}
# Waits until no menu of the program is open.
wait_menus_closed() {  # "windows before the menus"
  wait_for 5 prints "$1" unnamed_windows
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

# Ends the program this script started, and only that process (by its id,
# never by name: the user may run a lens of their own).
stop_program() {
  [ -n "$PROGRAM_PID" ] || return 0
  kill "$PROGRAM_PID" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=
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

# The left button held from one point to another, at a person's pace; the
# caller waits for what the drag should bring.
drag() {  # x0 y0 x1 y1
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
  sleep 0.2
  xdotool mousemove "$3" "$4"
  sleep 0.2
  xdotool mouseup 1
}

# n / d rounded to the nearest integer, ties to the even one (n, d >= 0).
round_half_even() {  # n d
  local q=$(($1 / $2)) r=$(($1 % $2))
  if [ $((2 * r)) -gt "$2" ] || { [ $((2 * r)) = "$2" ] && [ $((q % 2)) = 1 ]; }; then q=$((q + 1)); fi
  echo "$q"
}
# The view origin after a move, its client area of cw x ch at (x, y): the
# client's place scaled by its size over the design's 292 x 173, rounded
# half to even.
view_origin() {  # x y cw ch -> "left top"
  echo "$(round_half_even $(($1 * $3)) 292) $(round_half_even $(($2 * $4)) 173)"
}
# The shot pixel that a client area of cw x ch shows at (1 + i, 1 + k) when
# its view was rendered from (left, top): the view's 290 x 171 pixels are
# stretched over the client's inner (cw - 2) x (ch - 2), each target pixel
# taking the source pixel under its centre.
view_from() {  # left top cw ch i k -> "sx sy"
  echo $(($1 + (2 * $5 + 1) * 290 / (2 * ($3 - 2)))) $(($2 + (2 * $6 + 1) * 171 / (2 * ($4 - 2))))
}
# The same after a move, the client at (x, y).
view_source() {  # x y cw ch i k -> "sx sy"
  view_from $(view_origin "$1" "$2" "$3" "$4") "$3" "$4" "$5" "$6"
}

# A fresh folder for what a run writes, under the build folder (never a
# fixed place outside it that another checkout might be using).
scratch_folder() {  # name -> path
  local dir
  dir="$(cd "$SCREENSHOTS/.." && pwd)/scratch/$1"
  rm -rf "$dir" && mkdir -p "$dir"
  echo "$dir"
}
# The name under which the Windows program sees a path of this machine.
windows_path() {  # /a/b -> Z:\a\b
  echo "Z:${1//\//\\}"
}

# "選択部分を保存" then "BMP" from the command menu, opened by the right
# button where the mouse is (in the lens); the name typed over the save
# dialog's and Return. Ends when the dialog has taken the name: the question
# or an error box comes next.
save_bmp_through_dialog() {  # name as the dialog takes it
  local dialog before
  before=$(unnamed_windows)
  menu_by_right_click >/dev/null
  xdotool key Up Up Up Right b
  dialog=$(find_window '名前を付けて保存|Save' 15)
  [ -n "$dialog" ] || { echo "FAIL: no save dialog ($(screenshot no_save_dialog))"; exit 1; }
  wait_menus_closed "$before" || true
  wait_for 10 dialog_has_keys "$dialog" || true
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  xdotool key Return
}
# Whether a dialog takes the keys: it has the keyboard focus, its own window
# under Qt; under Wine any window of the program, since Wine hands the keys
# to its active window itself.
dialog_has_keys() {  # dialog
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$focus" = "$1" ] || { [ "$WINE_LOADER" != env ] && [ "$(xdotool getwindowpid "$focus" 2>/dev/null)" = "$PROGRAM_PID" ]; }
}
# Waits for the question whether to open the saved file, and answers it.
answer_open_question() {  # key: y or n
  local question
  question=$(find_window '確認' 15)
  [ -n "$question" ] || { echo "FAIL: no question after the save ($(screenshot no_question))"; exit 1; }
  xdotool key "$1"
  wait_shown_count 0 '確認' 10 || true
}

# A drill that cannot run here (no right to mount, say) ends the script as
# skipped, which the test command counts apart and refuses under CI.
skip() {  # reason
  echo "SKIP: $1"
  exit 77
}

FAILED=0
expect_eq() {  # what expected actual
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected $2, got $3"; FAILED=1; fi
}

finish() {
  exit "$FAILED"
}
