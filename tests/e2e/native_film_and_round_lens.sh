# The Linux program with no window manager (no frame): a colour film through
# the menu, then the compact round lens, whose window shape lets the desktop
# show around the circle.
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
start_native_lens '倍'
xdotool mousemove 400 300 key Return

yellow() {  # "r,g,b" -> through the yellow film: blue taken out
  echo "${1%,*},0"
}

# F1, F for the films, Y for yellow: the window is nudged right to (261, 180),
# so the view origin is (268, 208), and blue is gone from the view.
menu_by_keys F1 >/dev/null
menu_by_keys f >/dev/null
xdotool key y
wait_pixel 264 183 "$(yellow "$(unique_pixel $(view_source 261 180 300 200 2 2))")" 10 || true
film=$(screenshot native_film)
for p in "2 2" "150 80" "297 197"; do
  set -- $p
  expect_eq "yellow film at $1,$2" "$(yellow "$(unique_pixel $(view_source 261 180 300 200 $1 $2))")" \
    "$(pixel "$film" $((262 + $1)) $((181 + $2)))"
done
# The film's rectangle starts at view pixel (1, 1), with a black outline;
# view pixel (0, 0) is left as it is.
expect_eq "film's black outline" "0,0,0" "$(pixel "$film" 263 182)"
expect_eq "outside the film" "$(unique_pixel 268 208)" "$(pixel "$film" 262 181)"

# F1, C for the compact lens, E for round, the second size (100 x 100): the
# window keeps only the circle in its top-left 100 x 100.
menu_by_keys F1 >/dev/null
menu_by_keys c >/dev/null
menu_by_keys e >/dev/null
xdotool key Down Return
wait_pixel 411 230 "$(unique_pixel 411 230)" 10 || true
round=$(screenshot native_round)
expect_eq "inside the circle: the view" "$(yellow "$(unique_pixel $(view_source 261 180 300 200 49 49))")" \
  "$(pixel "$round" $((262 + 49)) $((181 + 49)))"
expect_eq "corner outside the circle: the desktop" "$(unique_pixel 263 182)" "$(pixel "$round" 263 182)"
expect_eq "right of the circle: the desktop" "$(unique_pixel 411 230)" "$(pixel "$round" 411 230)"
expect_eq "below the circle: the desktop" "$(unique_pixel 311 330)" "$(pixel "$round" 311 330)"
finish
