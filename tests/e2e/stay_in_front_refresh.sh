# The stay-in-front refresh on the real program: when another program takes
# the foreground, the lens leaves the screen, takes a new shot and comes back
# showing what is under it now.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
xdotool key Return

# A different picture on the screen, then another program in front.
second="$SCREENSHOTS/second.png"
convert -size 1280x800 pattern:checkerboard -fill '#2060A0' -colorize 40 "$second"
before=$(screenshot before_refresh)
old_view=$(pixel "$before" 275 214)
show_backdrop "$second"  # covers the lens until it comes back
"$WINE64" "$OTHER_EXE" &
OTHER_PID=$!
# The lens comes back with the new shot from (260, 207) at client (1, 1):
# a tick, two seconds off the screen and a capture.
wait_pixel 275 214 "$(pixel "$second" 270 217)" 15 || true
after=$(screenshot refreshed)
wait "$OTHER_PID" 2>/dev/null || true
stop_program
wait_shown_count 0 '1 倍' 10 || true
root2=$(screenshot second_root)  # the screen as the refresh saw it, now with no lens on it
for p in "10 10" "150 90" "280 160"; do
  set -- $p
  expect_eq "refreshed view pixel $1,$2" "$(pixel "$root2" $((260 + $1)) $((207 + $2)))" "$(pixel "$after" $((265 + $1)) $((204 + $2)))"
done
expect_eq "the view changed" 1 "$([ "$old_view" != "$(pixel "$after" 275 214)" ] && echo 1 || echo 0)"
finish
