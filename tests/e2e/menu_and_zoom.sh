# The command menu on the real program: a right click opens it, access keys
# reach a submenu and a preset; F2 restores actual size; dragging an edge
# keeps the window at 3:2. The title bar shows the factor.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
expect_eq "caption at start" "1 倍" "$(xdotool getwindowname "$WINDOW")"
xdotool key Return

xdotool mousemove 400 300
read -r _ x y < <(menu_by_right_click)
# The menu's top-left corner is at the mouse position.
expect_eq "menu shown at the click" "400,300" "${x:-none},${y:-none}"
menu_by_keys m >/dev/null
menu=$(screenshot menu)
xdotool key 2
wait_name "2.00122733391401 倍" 10 || true
expect_eq "caption after ２倍" "2.00122733391401 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "size after ２倍" "414x276" "$(geometry)"
zoomed=$(screenshot zoomed)

xdotool key F2
wait_name "1 倍" 10 || true
expect_eq "caption after F2" "1 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "size after F2" "300x200" "$(geometry)"

# The bottom-right corner dragged to a height of 251: the width goes to 376 (376.5 to even).
drag 559 379 620 430
wait_place "260,180 376x251" 10 || true
expect_eq "size after a corner drag" "376x251" "$(geometry)"
# The right edge alone: the width snaps back.
drag 635 300 700 300
sleep 0.5  # nothing should change: a moment for a wrong size to show
wait_place "260,180 376x251" 10 || true
expect_eq "size after a right-edge drag" "376x251" "$(geometry)"
screenshot dragged >/dev/null
finish
