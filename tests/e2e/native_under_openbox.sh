# The Linux program under a window manager that draws frames (openbox): the
# window is made with its outer rectangle at (260, 180), so its client area
# sits inside the frame, and the view follows the client's real place.
source "$(dirname "$0")/lib.sh"
WINE_LOADER=env
export LANG=ja_JP.UTF-8
unique_pattern_on_root
# The backdrop is framed by the window manager too, so the screen as it is
# before the lens starts is the reference.
root_png=$(screenshot openbox_root)
start_program ' 倍$' 30
[ -n "$WINDOW" ] || { echo "FAIL: no lens window"; exit 1; }
client() {  # the client area as "x,y WxH"
  xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width/ { w = $NF } /^ *Height/ { h = $NF } END { print x "," y " " w "x" h }'
}
frame=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/ //g')
IFS=, read -r fl fr ft fb <<<"$frame"
cw=$((300 - fl - fr)) ch=$((200 - ft - fb))
expect_eq "client inside the frame (extents $frame)" "$((260 + fl)),$((180 + ft)) ${cw}x$ch" "$(client)"

xdotool mousemove 400 300 key Return
sleep 0.5
# Right: the client at (261 + fl, 180 + ft); the view origin is that place
# scaled by the client size over 292 x 173, rounded.
xdotool key Right
x=$((261 + fl)) y=$((180 + ft))
vx=$(awk -v p=$x -v c=$cw 'BEGIN { v = p * c / 292; r = int(v + 0.5); if (r - v == 0.5 && r % 2) r--; print r }')
vy=$(awk -v p=$y -v c=$ch 'BEGIN { v = p * c / 173; r = int(v + 0.5); if (r - v == 0.5 && r % 2) r--; print r }')
# Client pixel (1 + i, 1 + k) shows view pixel (floor((2i + 1) * 290 / (2 (cw - 2))), likewise down).
view_pixel() { pixel "$root_png" $((vx + (2 * $1 + 1) * 290 / (2 * (cw - 2)))) $((vy + (2 * $2 + 1) * 171 / (2 * (ch - 2)))); }
wait_pixel $((x + 1)) $((y + 1)) "$(view_pixel 0 0)" 10 || true
moved=$(screenshot openbox_moved)
for p in "0 0" "150 80" "$((cw - 3)) $((ch - 3))"; do
  set -- $p
  expect_eq "view pixel $1,$2" "$(view_pixel $1 $2)" "$(pixel "$moved" $((x + 1 + $1)) $((y + 1 + $2)))"
done

# ２倍 through the menu: the outer size 414 x 276, frame included.
xdotool key F1
sleep 0.5
xdotool key m
sleep 0.5
xdotool key 2
sleep 1
expect_eq "client at ２倍" "$x,$y $((414 - fl - fr))x$((276 - ft - fb))" "$(client)"
xdotool key F2
sleep 1
expect_eq "client after F2" "$x,$y ${cw}x$ch" "$(client)"
finish
