# The Linux program on a Wayland desktop (sway, the output at the scale
# OUTPUT_SCALE gives): the lens shows a Wayland program's window, which the
# X root under XWayland does not hold, through the desktop's screenshot
# portal, at the X pixel grid whatever the output's scale: at the start
# size, at ２倍 where the view mapping meets a tie, after moves,
# and after the stay-in-front refresh (a new shot, taken while the lens is
# off the screen).
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lens_view.sh"
scale=$OUTPUT_SCALE
WINE_LOADER=env

# The pattern fills the output as its one tiled window.
mkfifo "$SESSION_DIR/pattern.in"
QT_QPA_PLATFORM=wayland "$HELPERS/pattern_window" < "$SESSION_DIR/pattern.in" 2>"$SESSION_DIR/pattern.log" &
BACKDROP_PIDS+=($!)
exec 3>"$SESSION_DIR/pattern.in"
output_pixel() {  # x y (layout) -> "r,g,b" as the output shows it
  grim "$SESSION_DIR/.output.png" 2>/dev/null && pixel "$SESSION_DIR/.output.png" $(($1 * scale)) $(($2 * scale))
}
pattern_shows() { [ "$(output_pixel 1000 600)" = "$(unique_pixel 1000 600)" ]; }
wait_for 20 pattern_shows || { echo "FAIL: the pattern window did not show"; cat "$SESSION_DIR/pattern.log"; exit 1; }
# The desktop's portal is running before the program starts, as a desktop
# session starts it. (Started by the program's first request instead, the
# wlroots backend of Debian 12 now and then misses the portal's first
# question while it sets itself up, and the portal waits 25 s for the answer
# before it serves anyone: the lens then comes after that wait, with its shot.)
dbus-send --session --type=method_call --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.StartServiceByName string:org.freedesktop.portal.Desktop uint32:0
wait_for 60 owned org.freedesktop.portal.Desktop || { echo "FAIL: the portal did not start"; exit 1; }

# XWayland lets no program move the pointer, so the start is the lens's
# about panel showing, not the pointer on its button.
QT_LOGGING_RULES="vizzel.placement.debug=true" "$VIZZEL_EXE" 2>"$SESSION_DIR/vizzel.log" &
PROGRAM_PID=$!
WINDOW=$(find_window " 倍$" 30)
[ -n "$WINDOW" ] || { echo "FAIL: no lens window"; cat "$SESSION_DIR/vizzel.log"; exit 1; }
wait_for 20 about_shows || echo "FAIL: the about panel did not show ($(grim "$SCREENSHOTS/no_about.png"))"
expect_eq "caption at the start: actual size, as on Windows" "1 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "client at the start: the design's" "292x173" "$(client_area "$WINDOW" | awk '{ print $3 "x" $4 }')"
lens_keys Return

# In front and active, the lens is left alone by the stay-in-front refresh
# while no other window is activated, as on X11: no refresh in 10 s (ten
# beats of its timer). (Over a fullscreen window sway neither shows a
# floating window nor gives it the keyboard: there the lens is behind, and
# refreshes as it does behind any other program's window.)
if [ "$scale" = 1 ]; then
  lens_viewable() { xwininfo -id "$WINDOW" 2>/dev/null | grep -q IsViewable; }
  refreshes=0 was=1
  for _ in $(seq 50); do
    if lens_viewable; then was=1; else [ $was = 0 ] || refreshes=$((refreshes + 1)); was=0; fi
    sleep 0.2
  done
  expect_eq "in front: no stay-in-front refresh in 10 s" 0 "$refreshes"
fi

# The view shows the pattern; the inverted pattern after the refresh.
invert=0
# "x y WxH|wanted|shown" for the lens where it is now.
view_now() {  # [name]
  local x y cw ch
  read -r x y cw ch < <(client_area "$WINDOW")
  echo "$x $y ${cw}x$ch|$(expected_view $invert | sed 's/ $//')|$(shown_view "$@" | sed 's/ $//')"
}
view_right() {
  local want got
  IFS='|' read -r _ want got <<<"$(view_now)"
  [ "$want" = "$got" ]
}
check_view() {  # what
  local at want got
  wait_for 15 view_right || true
  IFS='|' read -r at want got <<<"$(view_now "wayland_x${scale}_${1// /_}")"
  expect_eq "$1 (client at $at)" "$want" "$got"
}

move_lens 301 203
check_view "at the start size, after a move"

# ２倍 through the command menu's keys; then a place where the view origin's
# column, x * cw / 292, lies halfway between two pixels.
menu_by_keys --window "$WINDOW" F1 >/dev/null
menu_by_keys m >/dev/null
xdotool key 2
lens_width() { [ "$(client_area "$WINDOW" | cut -d" " -f3)" = "$1" ]; }
wait_for 10 eval '! lens_width 292' || true
read -r _ _ cw ch < <(client_area "$WINDOW")
tie=
for x in $(seq 200 500); do [ $((2 * x * cw % 584)) = 292 ] && { tie=$x; break; }; done
[ -n "$tie" ] || { echo "FAIL: no tie for a client $cw wide"; exit 1; }
move_lens "$tie" 150
check_view "at ２倍, the view origin on a tie"
expect_eq "caption at ２倍, as on Windows" "2.00122733391401 倍" "$(xdotool getwindowname "$WINDOW")"
lens_keys F2
wait_for 10 lens_width 292 || true
expect_eq "caption after F2" "1 倍" "$(xdotool getwindowname "$WINDOW")"
# The stay-in-front refresh: another window takes the keyboard, the pattern
# changes, and the lens comes back showing it. (Shown again, the lens shows
# the shot from its bare place until it moves, and sway 1.7 puts a floating
# X window back in the middle of the screen: the view is checked after a
# move.)
echo invert >&3
invert=1
sway_command '[title="^pattern$"] focus'
lens_away() { [ "$(xwininfo -id "$WINDOW" 2>/dev/null | grep -c IsViewable)" = 0 ]; }
wait_for 10 lens_away || echo "FAIL: the lens did not leave the screen for the refresh"
wait_for 20 eval '! lens_away' || true
move_lens 520 310
check_view "after the stay-in-front refresh"
[ ! -e /tmp/out.png ] || [ "$(stat -c %U /tmp/out.png)" != "$(id -un)" ]
expect_eq "the portal's file read and deleted" 0 $?
finish
