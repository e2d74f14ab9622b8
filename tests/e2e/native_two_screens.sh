# The Linux program on a display of two screens side by side, the primary on
# the right (X11 puts the left one's top-left at the origin): the lens
# works on the primary screen as on Windows, where the primary's top-left is
# the desktop's (0, 0). Run on a 2560 x 800 display with no window manager.
source "$(dirname "$0")/lib.sh"
# The two monitors are set on the run's own display and taken away again on
# every way out.
trap 'cleanup; xrandr --delmonitor left >/dev/null 2>&1 || true; xrandr --delmonitor right >/dev/null 2>&1 || true' EXIT
xrandr --setmonitor left 1280/338x800/211+0+0 none >/dev/null
xrandr --setmonitor '*right' 1280/338x800/211+1280+0 none >/dev/null
unique_pattern_on_root
start_native_lens
expect_eq "the lens opens on the primary screen" "1544 203 292 173" "$(client_area "$WINDOW")"
eval "$(xdotool getmouselocation --shell)"
expect_eq "the pointer put on OK, in the lens" yes "$([ "$X" -gt 1544 ] && [ "$X" -lt 1836 ] && echo yes || echo no)"

# The view after a move, the client at (x, y) on the primary screen: the
# shot is the primary screen's, so shot pixel (a, b) is the display's
# (1280 + a, b). Start-up renders from the window's outer left edge and the
# frame's height below its top, at 1:1.
check_view() {  # label x y left top: the client at (x, y), the view rendered from (left, top)
  local label=$1 x=$2 y=$3 left=$4 top=$5 shot i k sx sy
  read -r sx sy < <(view_from "$left" "$top" 292 173 0 0)
  wait_pixel $((1280 + x + 1)) $((y + 1)) "$(unique_pixel $((1280 + sx)) "$sy")" 10 || true
  shot=$(screenshot "native_two_screens_${label// /_}")
  for p in "0 0" "150 80" "289 170"; do
    read -r i k <<<"$p"
    read -r sx sy < <(view_from "$left" "$top" 292 173 "$i" "$k")
    expect_eq "$label pixel $i,$k" "$(unique_pixel $((1280 + sx)) "$sy")" \
      "$(pixel "$shot" $((1280 + x + 1 + i)) $((y + 1 + k)))"
  done
}
xdotool mousemove 1700 300 key Return
check_view "view" 264 203 260 207
# Right: the client to (265, 203) on the primary.
xdotool key Right
wait_client_area "1545 203 292 173" 10 || true
expect_eq "moved on the primary screen" "1545 203 292 173" "$(client_area "$WINDOW")"
check_view "moved view" 265 203 265 203

# The right button opens the command menu where the pointer is.
xdotool mousemove 1650 260
read -r _ x y < <(menu_by_right_click)
expect_eq "the menu at the pointer" "1650 260" "${x:-none} ${y:-none}"
xdotool key Escape

# The save dialog opens centred on the primary screen, even with the mouse
# on the other one (the menu has the keyboard meanwhile).
menu_by_right_click >/dev/null
xdotool key Up Up Up Right
xdotool mousemove 300 300 key b
dialog=$(find_window '名前を付けて保存' 15)
read -r dx dy dw dh < <(client_area "${dialog:-none}")
centred() { local d=$(($1 - $2)); [ "${d#-}" -le 30 ] && echo centred || echo "off by $d"; }
expect_eq "the save dialog across, on the primary" centred "$(centred $((dx + dw / 2)) 1920)"
expect_eq "the save dialog down" centred "$(centred $((dy + dh / 2)) 400)"
xdotool key Escape
finish
