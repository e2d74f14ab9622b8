# Keyboard control on the real program: arrows move, Shift+Up sizes, Ctrl puts
# the window on the mouse cursor.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
xdotool key Return
sleep 0.5
position() {
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  echo "${X},${Y} ${WIDTH}x${HEIGHT}"
}
xdotool mousemove 400 300
expect_eq "start" "260,180 300x200" "$(position)"
xdotool key Up Up Left
sleep 0.4
expect_eq "after Up, Up, Left" "259,178 300x200" "$(position)"
xdotool key shift+Up
sleep 0.4
expect_eq "after Shift+Up" "259,178 302x201" "$(position)"
xdotool key shift+Down
sleep 0.4
xdotool mousemove 500 420 key Control_L
sleep 0.4
expect_eq "after Ctrl" "500,420 300x200" "$(position)"
screenshot keyboard >/dev/null
finish
