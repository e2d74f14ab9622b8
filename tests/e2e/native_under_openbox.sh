# The Linux program under a window manager that draws frames (openbox): the
# client is the Windows program's, 292 x 173 at (264, 203), with openbox's
# frame around it, the caption "1 倍" as on Windows, and the view follows
# the client's place; the
# user moves it by its title bar and sizes it by its frame (the window
# manager holds the pointer and the keyboard meanwhile, which is not another
# program taking the foreground).
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
# The backdrop is framed by the window manager too, so the screen as it is
# before the lens starts is the reference.
root_png=$(screenshot openbox_root)
start_native_lens
client() {  # the client area as "x,y WxH"
  set -- $(client_area "$WINDOW")
  echo "$1,$2 $3x$4"
}
frame=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS | sed 's/.*= //; s/ //g')
IFS=, read -r fl fr ft fb <<<"$frame"
expect_eq "a frame drawn around the client" yes "$([ "$ft" -gt 0 ] && echo yes || echo no)"
cw=292 ch=173
expect_eq "client at the design's place and size (frame $frame around it)" "264,203 292x173" "$(client)"
expect_eq "caption" "1 倍" "$(xdotool getwindowname "$WINDOW")"

xdotool mousemove 400 300 key Return
# Right: the client at (265, 203), the view origin there.
xdotool key Right
x=265 y=203
wait_client_area "$x $y $cw $ch" 10 || true
view_pixel() { pixel "$root_png" $(view_source "$x" "$y" "$cw" "$ch" "$1" "$2"); }
check_view() {  # what
  local what=$1
  wait_pixel $((x + 1)) $((y + 1)) "$(view_pixel 0 0)" 10 || true
  local shot
  shot=$(screenshot "openbox_$what")
  for p in "0 0" "150 80" "$((cw - 3)) $((ch - 3))"; do
    set -- $p
    expect_eq "view $what: pixel $1,$2" "$(view_pixel $1 $2)" "$(pixel "$shot" $((x + 1 + $1)) $((y + 1 + $2)))"
  done
}
check_view moved

# ２倍 through the menu: the client of a 414 x 276 Windows window, and its
# caption.
menu_by_keys F1 >/dev/null
menu_by_keys m >/dev/null
xdotool key 2
wait_client_area "$x $y 406 249" 10 || true
expect_eq "client at ２倍" "$x,$y 406x249" "$(client)"
expect_eq "caption at ２倍" "2.00122733391401 倍" "$(xdotool getwindowname "$WINDOW")"
xdotool key F2
wait_client_area "$x $y $cw $ch" 10 || true
expect_eq "client after F2" "$x,$y ${cw}x$ch" "$(client)"
expect_eq "caption after F2" "1 倍" "$(xdotool getwindowname "$WINDOW")"

# Dragged by the title bar 100 across and 60 down, slowly, as a person
# would (the stay-in-front refresh ticks meanwhile): the lens stays on the
# screen all the way, and the view shows what is under its new place, while
# the button is still held (openbox tells the window of no move until it is
# let go) and after.
# A press the window manager did not take at all (the window where it was,
# seen a few times in full runs, never alone) is made again, as a person
# would, with who had what said first.
drag() {  # from_x from_y step_x step_y
  xdotool mouseup 1 2>/dev/null || true  # (no button held from before)
  xdotool mousemove "$1" "$2" mousedown 1
  for i in $(seq 10); do xdotool mousemove $(($1 + $3 * i)) $(($2 + $4 * i)); sleep 0.25; done
  ${WHILE_HELD:-:}
  xdotool mouseup 1
}
not_taken() {  # place before
  [ "$(client)" = "$1" ] || return 1
  echo "note: the window manager did not take the drag: lens $WINDOW $(xwininfo -id "$WINDOW" | grep 'Map State')," \
    "WM_STATE $(xprop -id "$WINDOW" WM_STATE | sed -n 's/.*window state: //p'), active" \
    "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'), focus $(xdotool getwindowfocus -f 2>/dev/null)," \
    "pointer $(xdotool getmouselocation 2>/dev/null), stacking $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //')"
}
held_view() {  # the view at the drag's end, the button still down
  local x=$((x + 100)) y=$((y + 60))
  if [ "$(client)" = "$x,$y ${cw}x$ch" ]; then check_view held; fi
}
before=$(client)
for _ in 1 2 3; do
  WHILE_HELD=held_view drag $((x + 60)) $((y - ft / 2)) 10 6
  wait_client_area "$((x + 100)) $((y + 60)) $cw $ch" 10 || true
  not_taken "$before" || break
done
x=$((x + 100)) y=$((y + 60))
expect_eq "client after the title-bar drag" "$x,$y ${cw}x$ch" "$(client)"
check_view dragged

# The frame's bottom-right corner dragged 100 across and 100 down: once let
# go, the lens keeps 3:2 on the outer height of the Windows window around
# the new client, 173 + 100 + 27 = 300: 450 x 300, so its client 442 x 273.
corner_x=$((x + cw + fr - 1)) corner_y=$((y + ch + fb - 1))
before=$(client)
for _ in 1 2 3; do
  drag $corner_x $corner_y 10 10
  wait_client_area "$x $y 442 273" 10 || true
  not_taken "$before" || break
done
expect_eq "client after sizing by the frame" "$x,$y 442x273" "$(client)"

# The compact square lens of 100 x 100 (F1, C, S, the second size): the
# window keeps the square 4 pixels into the client (where the Windows
# window's frame would end) and a strip of title bar as wide as the window
# was high at start-up (200, less the design frame's 4 left of the client),
# and nothing else of the frame; the desktop shows everywhere else.
menu_by_keys F1 >/dev/null
menu_by_keys c >/dev/null
menu_by_keys s >/dev/null
xdotool key Down Return
ox=$((x - fl)) oy=$((y - ft)) fw=$((fl + fr)) fh=$((ft + fb))
desktop_at() { pixel "$root_png" "$1" "$2"; }
wait_pixel $((ox + 300)) $((oy + 2)) "$(desktop_at $((ox + 300)) $((oy + 2)))" 10 || true
compact=$(screenshot openbox_compact)
expect_eq "title bar beyond the strip: the desktop" "$(desktop_at $((ox + 300)) $((oy + 2)))" \
  "$(pixel "$compact" $((ox + 300)) $((oy + 2)))"
expect_eq "frame below the lens: the desktop" "$(desktop_at $((ox + 10)) $((oy + 299)))" \
  "$(pixel "$compact" $((ox + 10)) $((oy + 299)))"
expect_eq "beside the lens: the desktop" "$(desktop_at $((ox + fw + 150)) $((oy + fh + 50)))" \
  "$(pixel "$compact" $((ox + fw + 150)) $((oy + fh + 50)))"
strip=$(pixel "$compact" $((ox + 100)) $((oy + ft / 2)))
[ "$strip" != "$(desktop_at $((ox + 100)) $((oy + ft / 2)))" ] && echo "ok: the strip shows the title bar" ||
  { echo "FAIL: the strip shows the desktop"; FAILED=1; }
finish
