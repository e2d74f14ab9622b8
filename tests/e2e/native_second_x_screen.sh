# The Linux program on the second screen of an X display (DISPLAY=:N.1: a
# server with two screens, each its own root window, as a multi-head X
# setup has them): the shot, the shape and the window are that screen's.
# Runs on an X server of its own, with a small first screen.
source "$(dirname "$0")/../../scripts/display.sh"
XVFB_SCREEN=640x480x24 XVFB_ARGS="-screen 1 1280x800x24" display_start
export DISPLAY=$DISPLAY.1
source "$(dirname "$0")/lib.sh"
trap 'cleanup; display_stop' EXIT
expect_eq "the display's screen" "1280 800" "$(client_area root | cut -d' ' -f3-4)"
unique_pattern_on_root
start_native_lens
expect_eq "the lens on this screen, at the design's place" "264 203 292 173" "$(client_area "$WINDOW")"
xdotool mousemove 400 300 key Return
# The view from the window's outer left edge and the frame's height below
# its outer top edge: this screen's pattern.
wait_pixel 265 204 "$(unique_pixel 260 207)" 10 || true
shot=$(screenshot second_screen_view)
for p in "0 0" "150 80" "289 170"; do
  set -- $p
  expect_eq "view pixel $1,$2" "$(unique_pixel $((260 + $1)) $((207 + $2)))" "$(pixel "$shot" $((265 + $1)) $((204 + $2)))"
done
# The compact round lens of 100 x 100 (F1, C, E, the second size): this
# screen's desktop shows around the circle.
menu_by_keys F1 >/dev/null
menu_by_keys c >/dev/null
menu_by_keys e >/dev/null
xdotool key Down Return
wait_pixel 414 253 "$(unique_pixel 414 253)" 10 || true
round=$(screenshot second_screen_round)
expect_eq "inside the circle: the view" "$(unique_pixel 313 260)" "$(pixel "$round" 318 257)"
expect_eq "right of the circle: the desktop" "$(unique_pixel 414 253)" "$(pixel "$round" 414 253)"
expect_eq "below the circle: the desktop" "$(unique_pixel 318 323)" "$(pixel "$round" 318 323)"
finish
