# The notification-area icon on the real program: Esc hides the lens, and the
# icon's menu brings it back with "復帰".
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
xdotool key Return
xdotool mousemove 400 300 key Escape
wait_shown_count 0 '1 倍' 10 || true
expect_eq "hidden by Esc" 0 "$(xdotool search --onlyvisible --name '1 倍' | wc -l)"

# With no tray host, Wine keeps the icon in its own small tray window at the
# top-left; the icon sits at about (13, 32).
xdotool mousemove 13 32
read -r _ x y < <(menu_by_right_click)
expect_eq "the icon's menu at the mouse" "13,32" "${x:-none},${y:-none}"
screenshot tray_menu >/dev/null
# "復帰" stands 140 pixels below the menu's top-left corner.
xdotool mousemove 60 172 click 1
wait_shown_count 1 '1 倍' 10 || true
expect_eq "restored from the icon's menu" 1 "$(xdotool search --onlyvisible --name '1 倍' | wc -l)"
screenshot tray_restored >/dev/null
finish
