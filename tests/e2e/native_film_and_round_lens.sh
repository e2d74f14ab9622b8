# The Linux program with no window manager (no frame drawn; the client is
# the design's, 292 x 173 at (264, 203)): a colour film through the menu,
# then the compact round lens, whose window shape lets the desktop show
# around the circle.
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
start_native_lens '倍'
xdotool mousemove 400 300 key Return

yellow() {  # "r,g,b" -> through the yellow film: blue taken out
  echo "${1%,*},0"
}

# F1, F for the films, Y for yellow: the window is nudged right, its client
# to (265, 203), which at the design size is the view origin too, and blue
# is gone from the view.
menu_by_keys F1 >/dev/null
menu_by_keys f >/dev/null
xdotool key y
wait_pixel 268 206 "$(yellow "$(unique_pixel $(view_source 265 203 292 173 2 2))")" 10 || true
film=$(screenshot native_film)
for p in "2 2" "150 80" "287 168"; do
  set -- $p
  expect_eq "yellow film at $1,$2" "$(yellow "$(unique_pixel $(view_source 265 203 292 173 $1 $2))")" \
    "$(pixel "$film" $((266 + $1)) $((204 + $2)))"
done
# The film's rectangle starts at view pixel (1, 1), with a black outline;
# view pixel (0, 0) is left as it is.
expect_eq "film's black outline" "0,0,0" "$(pixel "$film" 267 205)"
expect_eq "outside the film" "$(unique_pixel 265 203)" "$(pixel "$film" 266 204)"

# F1, C for the compact lens, E for round, the second size (100 x 100): the
# window keeps the circle 4 pixels into its client (where the Windows
# window's frame ends), at client (4, 4) to (104, 104), and the strip of the
# Windows title bar's height less its frame's: here, with no title bar,
# the client's top 4 rows over 196 pixels.
menu_by_keys F1 >/dev/null
menu_by_keys c >/dev/null
menu_by_keys e >/dev/null
xdotool key Down Return
wait_pixel 415 253 "$(unique_pixel 415 253)" 10 || true
round=$(screenshot native_round)
expect_eq "inside the circle: the view" "$(yellow "$(unique_pixel $(view_source 265 203 292 173 53 53))")" \
  "$(pixel "$round" $((266 + 53)) $((204 + 53)))"
expect_eq "corner outside the circle: the desktop" "$(unique_pixel 271 209)" "$(pixel "$round" 271 209)"
expect_eq "right of the circle: the desktop" "$(unique_pixel 415 253)" "$(pixel "$round" 415 253)"
expect_eq "below the circle: the desktop" "$(unique_pixel 319 323)" "$(pixel "$round" 319 323)"
expect_eq "the strip: the view (its film's outline)" "0,0,0" "$(pixel "$round" 365 205)"
expect_eq "beyond the strip: the desktop" "$(unique_pixel 463 205)" "$(pixel "$round" 463 205)"
finish
