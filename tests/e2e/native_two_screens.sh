# The Linux program on a display of two screens side by side, the primary on
# the right (X11 puts the left one's top-left at the origin): the lens
# works on the primary screen as on Windows, where the primary's top-left is
# the desktop's (0, 0). Run on a 2560 x 800 display with no window manager.
source "$(dirname "$0")/lib.sh"
xrandr --setmonitor left 1280/338x800/211+0+0 none >/dev/null
xrandr --setmonitor '*right' 1280/338x800/211+1280+0 none >/dev/null
unique_pattern_on_root
start_native_lens
expect_eq "the lens opens on the primary screen" "1540 180 300 200" "$(client_area "$WINDOW")"
eval "$(xdotool getmouselocation --shell)"
expect_eq "the pointer put on OK, in the lens" yes "$([ "$X" -gt 1540 ] && [ "$X" -lt 1840 ] && echo yes || echo no)"

# The view: client pixel (1 + i, 1 + k) shows shot pixel (left + floor((2i +
# 1) * 290 / 596), top + floor((2k + 1) * 171 / 396)); the shot is the
# primary screen's, so shot pixel (a, b) is the display's (1280 + a, b).
check_view() {  # label x y left top: the client at (x, y), the shot from (left, top)
  local label=$1 x=$2 y=$3 left=$4 top=$5 shot i k
  wait_pixel $((1280 + x + 1)) $((y + 1)) "$(unique_pixel $((1280 + left)) "$top")" 10 || true
  shot=$(screenshot "native_two_screens_${label// /_}")
  for p in "0 0" "150 80" "297 197"; do
    read -r i k <<<"$p"
    expect_eq "$label pixel $i,$k" "$(unique_pixel $((1280 + left + (2 * i + 1) * 290 / 596)) $((top + (2 * k + 1) * 171 / 396)))" \
      "$(pixel "$shot" $((1280 + x + 1 + i)) $((y + 1 + k)))"
  done
}
xdotool mousemove 1700 300 key Return
check_view "view" 260 180 260 180
# Right: the client to (261, 180) on the primary; the view origin is
# round(261 * 300 / 292) = 268 across and round(180 * 200 / 173) = 208 down.
xdotool key Right
expect_eq "moved on the primary screen" "1541 180 300 200" "$(client_area "$WINDOW")"
check_view "moved view" 261 180 268 208

# The right button opens the command menu where the pointer is.
xdotool mousemove 1650 260 click 3
sleep 0.8
menu=
for w in $(xdotool search --onlyvisible --classname vizzel 2>/dev/null); do
  [ "$w" = "$WINDOW" ] || menu=$w
done
expect_eq "the menu at the pointer" "1650 260" "$([ -n "$menu" ] && client_area "$menu" | cut -d' ' -f1-2)"
xdotool key Escape
finish
