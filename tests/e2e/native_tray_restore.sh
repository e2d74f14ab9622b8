# The Linux program's notification-area icon, docked in a real tray (trayer,
# an XEmbed tray at the bottom-right): it docks again when the tray starts
# over (as when the desktop's panel restarts), Esc hides the lens, and "復帰"
# from the icon's menu in the new tray brings it back.
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
start_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true &
  TRAY_PID=$!
  sleep 1
}
start_tray
trap 'cleanup; kill "$TRAY_PID" 2>/dev/null || true' EXIT
start_native_lens '倍'
xdotool mousemove 400 300 key Return
sleep 0.5

# The icon docked: the tray's panel takes its 24 x 24 (2 x 24 when empty).
icon=$(find_window '^panel$' 10)
eval "$(xdotool getwindowgeometry --shell "$icon")"
expect_eq "icon docked at the bottom-right" "1256,776 24x24" "$X,$Y ${WIDTH}x$HEIGHT"

# The tray goes and a new one starts: the icon docks in it.
kill "$TRAY_PID"
wait "$TRAY_PID" 2>/dev/null || true
sleep 0.5
start_tray
icon=$(find_window '^panel$' 10)
[ -n "$icon" ] && eval "$(xdotool getwindowgeometry --shell "$icon")" || X=none
expect_eq "icon docked again in the new tray" "1256,776 24x24" "$X,$Y ${WIDTH}x$HEIGHT"

xdotool key Escape
sleep 0.6
expect_eq "hidden by Esc" 0 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"

# The right button on the icon opens the command menu; with the lens hidden
# every item above "復帰" is greyed, so Down lands on it.
xdotool mousemove $((X + 12)) $((Y + 12)) click 3
sleep 0.6
screenshot native_tray_menu >/dev/null
xdotool key Down Return
sleep 1
expect_eq "restored from the icon's menu" 1 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"
# The view is drawn again from a new shot.
wait_pixel 261 181 "$(unique_pixel 260 180)" 5 || true
expect_eq "the view drawn again" "$(unique_pixel 260 180)" "$(pixel "$(screenshot native_tray_restored)" 261 181)"
finish
