# Every way of opening the command menu on the real program, each placing the
# menu's top-left corner where it should, and exit from the menu. A menu is
# found as the new window that opens, so a key that opens nothing fails.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
no_menus=$(unnamed_windows)

menu_corner() {  # how (right_click, or keys) -> "x,y" of the menu that opened
  local x y
  if [ "$1" = right_click ]; then read -r _ x y < <(menu_by_right_click)
  else shift; read -r _ x y < <(menu_by_keys "$@"); fi
  echo "${x:-none},${y:-none}"
}
closed() { xdotool key Escape Escape; wait_menus_closed "$no_menus" || echo "a menu stayed open"; }

# Right button released over the OK button, in the about state.
xdotool mousemove 401 343
expect_eq "right click on OK" "401,343" "$(menu_corner right_click)"
closed

# F1: at the window's left + 8, top + 27 (the design frame).
expect_eq "F1" "268,207" "$(menu_corner keys F1)"
closed

# The context-menu key: at the client area's top-left.
expect_eq "context-menu key" "264,203" "$(menu_corner keys Menu)"
closed

# Exit ends the program.
xdotool mousemove 400 300
menu_by_right_click >/dev/null
xdotool key x
for _ in $(seq 50); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
expect_eq "program ended by exit" gone "$(kill -0 "$PROGRAM_PID" 2>/dev/null && echo running || echo gone)"
finish
