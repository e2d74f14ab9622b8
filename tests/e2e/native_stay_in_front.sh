# The stay-in-front refresh of the Linux program under a window manager
# (openbox): when another program's window comes in front, the lens leaves
# the screen, takes a new shot and comes back in front showing what is
# under it now. The other window is one flat colour over the whole screen, so
# the new view is that colour wherever the mapping takes its pixels.
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
start_native_lens
xdotool mousemove 400 300 key Return
read -r x y w h < <(client_area "$WINDOW")
# Start-up rendered the view from the window's outer left and the bottom
# frame's height below the client's top (the Windows frame's: 4 and 4,
# whatever openbox draws), at 1:1; the backdrop lies inside openbox's frame
# too, so the desktop's pixel at (a, b) on the screen is the pattern's at
# (a - bx, b - by).
read -r bx by _ < <(client_area "$(find_window backdrop 5)")
view_points() { echo "$((x + 5)) $((y + 5)) $((x + w / 2)) $((y + h / 2)) $((x + w - 5)) $((y + h - 5))"; }
first_view() {
  local p i k sx sy out=
  for p in "4 4" "$((w / 2 - 1)) $((h / 2 - 1))" "$((w - 6)) $((h - 6))"; do
    read -r i k <<<"$p"
    read -r sx sy < <(view_from $((x - 4)) $((y + 4)) "$w" "$h" "$i" "$k")
    out+="$(unique_pixel $((sx - bx)) $((sy - by))) "
  done
  echo "$out"
}
wait_pixel $((x + 5)) $((y + 5)) "$(first_view | cut -d' ' -f1)" 10 || true
expect_eq "the view shows the desktop first" "$(first_view)" "$(pixels "$(screenshot native_before_refresh)" $(view_points))"

flat=32,96,160
[ -f "$SCREENSHOTS/flat.png" ] || convert -size 1280x800 "xc:rgb($flat)" "$SCREENSHOTS/flat.png"
show_backdrop "$SCREENSHOTS/flat.png"  # in front, with the keyboard: another program
# The lens leaves the screen (the flat colour shows where it was, so the
# view is not read yet), then comes back on top.
top_window() { echo $(($(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }'))); }
back_on_top() { [ "$(top_window)" = "$WINDOW" ] && xwininfo -id "$WINDOW" | grep -q IsViewable; }
wait_for 15 back_on_top || true
expect_eq "the lens came back on top" "$WINDOW" "$(top_window)"
wait_pixel $((x + 5)) $((y + 5)) "$flat" 5 || true
expect_eq "the view shows the new shot" "$flat $flat $flat " "$(pixels "$(screenshot native_refreshed)" $(view_points))"
expect_eq "the lens is where it was" "$x $y $w $h" "$(client_area "$WINDOW")"
finish
