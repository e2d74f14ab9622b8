# The Linux program's notification-area icon, docked in a real tray (trayer,
# an XEmbed tray at the bottom-right): it docks again when the tray starts
# over (as when the desktop's panel restarts), Esc hides the lens, and "復帰"
# from the icon's menu in the new tray brings it back.
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
# The tray, started and waited for: its panel window shows.
start_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true &
  TRAY_PID=$!
  [ -n "$(find_window '^panel$' 10)" ] || echo "the tray did not show"
}
stop_tray() {
  kill "$TRAY_PID" 2>/dev/null || true
  wait "$TRAY_PID" 2>/dev/null || true
}
# The icon's place in the tray: the tray's panel takes its 24 x 24 (2 x 24 when empty).
icon_docked() {
  local panel
  panel=$(find_window '^panel$' 1)
  [ -n "$panel" ] && ICON=$(client_area "$panel") && [ "$ICON" = "1256 776 24 24" ]
}
wait_icon_docked() { wait_for 10 icon_docked; }
start_tray
trap 'cleanup; stop_tray' EXIT
start_native_lens '倍'
xdotool mousemove 400 300 key Return

wait_icon_docked || true
expect_eq "icon docked at the bottom-right" "1256 776 24 24" "${ICON:-none}"

# The tray goes and a new one starts: the icon docks in it.
stop_tray
start_tray
ICON=
wait_icon_docked || true
expect_eq "icon docked again in the new tray" "1256 776 24 24" "${ICON:-none}"

xdotool key Escape
wait_shown_count 0 ' 倍$' 10 || true
expect_eq "hidden by Esc" 0 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"

# The right button on the icon opens the command menu; with the lens hidden
# every item above "復帰" is greyed, so Down lands on it.
xdotool mousemove $((1256 + 12)) $((776 + 12))
menu_by_right_click >/dev/null
screenshot native_tray_menu >/dev/null
xdotool key Down Return
wait_shown_count 1 ' 倍$' 10 || true
expect_eq "restored from the icon's menu" 1 "$(xdotool search --onlyvisible --name ' 倍$' | wc -l)"
# The view is drawn again from a new shot, from the window's outer left edge
# and the frame's height below its outer top edge: (260, 207).
wait_pixel 265 204 "$(unique_pixel 260 207)" 5 || true
expect_eq "the view drawn again" "$(unique_pixel 260 207)" "$(pixel "$(screenshot native_tray_restored)" 265 204)"
finish
