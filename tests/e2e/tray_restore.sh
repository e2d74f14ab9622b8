# The notification-area icon on the real program: Esc hides the lens, and the
# icon's menu brings it back with "復帰".
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
xdotool key Return
sleep 0.4
xdotool mousemove 400 300 key Escape
sleep 0.6
expect_eq "hidden by Esc" 0 "$(xdotool search --onlyvisible --name '1 倍' | wc -l)"

# With no tray host, Wine keeps the icon in its own small tray window at the
# top-left; the icon sits at about (13, 32).
xdotool mousemove 13 32 click 3
sleep 0.6
screenshot tray_menu >/dev/null
# The menu's top-left corner is at the mouse; "復帰" stands 140 pixels down.
xdotool mousemove 60 172 click 1
sleep 0.8
expect_eq "restored from the icon's menu" 1 "$(xdotool search --onlyvisible --name '1 倍' | wc -l)"
screenshot tray_restored >/dev/null
finish
