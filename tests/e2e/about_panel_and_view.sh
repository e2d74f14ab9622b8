# The program starts with its about panel; Enter presses OK; the lens then
# shows the screen under it, and a move shows the screen under the new place.
source "$(dirname "$0")/lib.sh"
pattern_on_root
root_png=$(screenshot root)
start_program '1 倍'

wait_pixel 274 213 "255,238,204" 10 || true
about=$(screenshot about)
expect_eq "about panel colour" "255,238,204" "$(pixel "$about" 274 213)"
# The window at (260, 180) with the design frame: client area at (264, 203).
red=$(convert "$about" -crop 120x32+360+235 -unique-colors txt:- | grep -c '#FF0000' || true)
expect_eq "red program name drawn" 1 "$red"
# The credit line (with Japanese text) is drawn in black on the panel colour.
dark=$(convert "$about" -crop 200x16+326+305 -threshold 30% -format '%[fx:mean<0.97?1:0]' info:)
expect_eq "credit line drawn" 1 "$dark"

# The cursor rests on OK; Enter presses it.
xdotool key Return
# The view shows the shot from (260, 207) at client pixel (1, 1) onwards.
wait_pixel 265 204 "$(pixel "$root_png" 260 207)" 10 || true
lens=$(screenshot lens)
for p in "0 0" "100 50" "289 170"; do
  set -- $p
  expect_eq "view pixel $1,$2" "$(pixel "$root_png" $((260 + $1)) $((207 + $2)))" "$(pixel "$lens" $((265 + $1)) $((204 + $2)))"
done

# Dragged by the title bar from (300, 190) to (440, 310): the window to (400, 300).
drag 300 190 440 310
wait_place "400,300 300x200" 10 || true
# Client area at (404, 323): the view shows the shot from there.
wait_pixel 405 324 "$(pixel "$root_png" 404 323)" 10 || true
moved=$(screenshot moved)
for p in "0 0" "150 80" "289 170"; do
  set -- $p
  expect_eq "moved view pixel $1,$2" "$(pixel "$root_png" $((404 + $1)) $((323 + $2)))" "$(pixel "$moved" $((405 + $1)) $((324 + $2)))"
done
finish
