# The stay-in-front refresh on the real program: when another program takes
# the foreground, the lens leaves the screen, takes a new shot and comes back
# showing what is under it now.
source "$(dirname "$0")/lib.sh"
pattern_on_root
start_program '1 倍'
xdotool key Return
sleep 0.5

# A different picture on the screen, then another program in front.
convert -size 1280x800 pattern:checkerboard -fill '#2060A0' -colorize 40 "$SCREENSHOTS/second.png"
before=$(screenshot before_refresh)
old_view=$(pixel "$before" 275 214)
show_backdrop "$SCREENSHOTS/second.png"  # covers the lens until it comes back
"$WINE64" "$OTHER_EXE" &
OTHER_PID=$!
sleep 4.5
after=$(screenshot refreshed)
wait "$OTHER_PID" 2>/dev/null || true
stop_program
sleep 0.5
root2=$(screenshot second_root)  # the screen as the refresh saw it, now with no lens on it
for p in "10 10" "150 90" "280 160"; do
  set -- $p
  expect_eq "refreshed view pixel $1,$2" "$(pixel "$root2" $((260 + $1)) $((207 + $2)))" "$(pixel "$after" $((265 + $1)) $((204 + $2)))"
done
expect_eq "the view changed" 1 "$([ "$old_view" != "$(pixel "$after" 275 214)" ] && echo 1 || echo 0)"
finish
