# A smoke run of the 32-bit release under the 32-bit Wine (emulated here, so
# every step waits for what it expects instead of a fixed time): the about
# panel, OK, a move at 1:1, and a move at a magnified size where the view
# mapping meets a tie.
source "$(dirname "$0")/lib.sh"
WINE_LOADER=/usr/lib/wine/wine
# The ranges the 32-bit Wine needs, reserved before it starts (qemu-i386
# would otherwise scatter them depending on the machine's state).
WINE_LOADER_ENV="LD_PRELOAD=${WINE32_ADDRESS_SPACE:?the wine32_address_space module} ${WINE_LOADER_ENV:-}"
MENU_WAIT=60
unique_pattern_on_root
t0=$SECONDS
start_program '1 倍' 400
[ -n "$WINDOW" ] || { echo "FAIL: no lens window within 400 s"; exit 1; }
wait_pixel 274 213 "255,238,204" 120 || true
echo "about panel after $((SECONDS - t0)) s"
expect_eq "about panel colour" "255,238,204" "$(pixel "$(screenshot smoke32_about)" 274 213)"

# Enter presses OK: the view shows the shot from (260, 207) at client (1, 1).
xdotool key Return
wait_pixel 265 204 "$(unique_pixel 260 207)" 120 || true
lens=$(screenshot smoke32_lens)
for p in "0 0" "100 50" "289 170"; do
  set -- $p
  expect_eq "view pixel $1,$2" "$(unique_pixel $((260 + $1)) $((207 + $2)))" "$(pixel "$lens" $((265 + $1)) $((204 + $2)))"
done

# A move at 1:1: the window dragged by its title bar to (400, 300), client at (404, 323).
drag 300 190 440 310
wait_place "400,300 300x200" 120 || true
wait_pixel 405 324 "$(unique_pixel 404 323)" 120 || true
moved=$(screenshot smoke32_moved)
for p in "0 0" "150 80" "289 170"; do
  set -- $p
  expect_eq "moved view pixel $1,$2" "$(unique_pixel $(view_source 404 323 292 173 $1 $2))" "$(pixel "$moved" $((405 + $1)) $((324 + $2)))"
done

# Magnified: F1 opens the menu, M the zoom submenu, 2 the preset ２倍.
menu_by_keys F1 >/dev/null
menu_by_keys m >/dev/null
xdotool key 2
wait_name "2.00122733391401 倍" 120 || true
expect_eq "caption at ２倍" "2.00122733391401 倍" "$(xdotool getwindowname "$WINDOW")"
expect_eq "size at ２倍" "414x276" "$(geometry)"
# Dragged to client (73, 203), 406 x 249: 73 * 406 / 292 = 101.5 goes to
# the even 102; 203 * 249 / 173 = 292.2 to 292.
drag 440 310 109 190
wait_place "69,180 414x276" 120 || true
wait_pixel 74 204 "$(unique_pixel $(view_source 73 203 406 249 0 0))" 120 || true
tie=$(screenshot smoke32_tie)
expect_eq "tie goes to even" "$(unique_pixel 102 292)" "$(pixel "$tie" 74 204)"
expect_eq "stretched by 404 / 290" "$(unique_pixel $(view_source 73 203 406 249 401 244))" "$(pixel "$tie" $((74 + 401)) $((204 + 244)))"
echo "smoke run took $((SECONDS - t0)) s"
finish
