# Keyboard control on the real program: arrows move, Shift+Up sizes, Ctrl puts
# the window on the mouse cursor.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
xdotool key Return
xdotool mousemove 400 300
expect_eq "start" "260,180 300x200" "$(place)"
xdotool key Up Up Left
wait_place "259,178 300x200" 5 || true
expect_eq "after Up, Up, Left" "259,178 300x200" "$(place)"
xdotool key shift+Up
wait_place "259,178 302x201" 5 || true
expect_eq "after Shift+Up" "259,178 302x201" "$(place)"
xdotool key shift+Down
wait_place "259,178 300x200" 5 || true
xdotool mousemove 500 420 key Control_L
wait_place "500,420 300x200" 5 || true
expect_eq "after Ctrl" "500,420 300x200" "$(place)"
screenshot keyboard >/dev/null
finish
