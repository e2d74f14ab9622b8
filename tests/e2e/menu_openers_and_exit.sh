# Every way of opening the command menu on the real program, each placing the
# menu's top-left corner where it should, and exit from the menu.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'

# The menu's colours at a point (a few flat colours), not the about panel or the lens.
menu_at() {  # name x y
  local f
  f=$(screenshot "$1")
  convert "$f" -crop 40x6+$(($2 + 2))+$(($3 + 2)) -unique-colors txt:- | grep -vc '^#' | awk '{print ($1 <= 4) ? "menu" : "no menu"}'
}
closed() { xdotool key Escape Escape; sleep 0.4; }

# Right button released over the OK button, in the about state.
xdotool mousemove 401 343 click 3
sleep 0.5
expect_eq "right click on OK" menu "$(menu_at menu_on_ok 401 343)"
closed

# F1: at the window's left + 8, top + 27 (the design frame).
xdotool mousemove 401 343 key F1
sleep 0.5
expect_eq "F1" menu "$(menu_at menu_f1 268 207)"
closed

# The context-menu key: at the client area's top-left.
xdotool key Menu
sleep 0.5
expect_eq "context-menu key" menu "$(menu_at menu_key 264 203)"
closed

# Exit ends the program.
xdotool mousemove 400 300 click 3
sleep 0.5
xdotool key x
for _ in $(seq 50); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
expect_eq "program ended by exit" gone "$(kill -0 "$PROGRAM_PID" 2>/dev/null && echo running || echo gone)"
finish
