# The Linux program on a desktop with no notification area (a bare window
# manager, openbox here): the hidden lens stays within reach as an ordinary
# minimised window, which a taskbar's click (_NET_ACTIVE_WINDOW) brings back
# in front with a new shot; once a tray starts, the icon docks and hiding
# takes the lens off the screen as on Windows.
source "$(dirname "$0")/lib.sh"
unique_pattern_on_root
wm_state() { xprop -id "$WINDOW" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
wait_state() { wait_for "$2" prints "$1" wm_state; }  # state seconds
listed() { xprop -root _NET_CLIENT_LIST | grep -qw "$(printf '0x%x' "$WINDOW")" && echo listed || echo "not listed"; }
window_type() { xprop -id "$WINDOW" _NET_WM_WINDOW_TYPE | sed 's/.*= //; s/,.*//'; }
active() { echo $(($(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//'))); }

start_native_lens
# The keys go to the lens, once the window manager has given it the keyboard
# (on a loaded machine it may not have yet when the window shows).
wait_for 5 prints "$WINDOW" active || true
xdotool mousemove 400 300
lens_keys Return
read -r x y w h < <(client_area "$WINDOW")

wait_for 5 prints "$WINDOW" active || true
lens_keys Escape
wait_state Iconic 10 || true
expect_eq "hidden with no tray: minimised" Iconic "$(wm_state)"
# (What else was on the display, and who had the keyboard, for a failure's sake.)
[ "$(wm_state)" = Iconic ] || { echo "active: $(active), lens: $WINDOW"; xwininfo -root -tree | grep -v 'has no name' | head -40; }
expect_eq "... in the window manager's list" listed "$(listed)"
expect_eq "... as an ordinary window" _NET_WM_WINDOW_TYPE_NORMAL "$(window_type)"

# Something else on the screen now; a taskbar's click brings the lens back,
# in its place, in front, showing the new shot.
flat=32,96,160
[ -f "$SCREENSHOTS/flat.png" ] || convert -size 1280x800 "xc:rgb($flat)" "$SCREENSHOTS/flat.png"
show_backdrop "$SCREENSHOTS/flat.png"
# The window manager shows the minimised window at once; the lens then
# leaves the screen for its new shot and comes back as the lens: waited for
# in that form, not the first. (A click the taskbar did not take, with the
# backdrop just shown, is made again, as a user would.)
back_as_lens() { [ "$(wm_state)" = Normal ] && [ "$(window_type)" = _NET_WM_WINDOW_TYPE_UTILITY ]; }
for _ in 1 2 3; do
  [ "$(wm_state)" = Iconic ] || break
  xdotool windowactivate "$WINDOW" 2>/dev/null || true
  wait_for 5 back_as_lens && break
done
wait_for 10 back_as_lens || true
wait_for 5 prints "$WINDOW" active || true
wait_pixel $((x + 5)) $((y + 5)) "$flat" 10 || true
expect_eq "restored by a taskbar's click" Normal "$(wm_state)"
expect_eq "... in front" "$WINDOW" "$(active)"
expect_eq "... in its place" "$x $y $w $h" "$(client_area "$WINDOW")"
expect_eq "... as the lens again (no taskbar entry)" _NET_WM_WINDOW_TYPE_UTILITY "$(window_type)"
restored=$(screenshot native_no_tray_restored)
expect_eq "... showing the new shot" "$flat" "$(pixel "$restored" $((x + 5)) $((y + 5)))"
expect_eq "... its own bevel around it" yes "$([ "$(pixel "$restored" "$x" "$y")" != "$flat" ] && echo yes || echo no)"

# A tray starts: the icon docks, and Esc takes the lens off the screen as on
# Windows (the icon's "復帰" is the tray run's).
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true &
TRAY_PID=$!
trap 'cleanup; kill "$TRAY_PID" 2>/dev/null || true' EXIT
panel=$(find_window '^panel$' 10)
panel_size() { client_area "$panel" | cut -d' ' -f3-4; }
wait_for 10 prints "24 24" panel_size || true
read -r _ _ pw ph < <(client_area "$panel")
expect_eq "the icon docks in the tray" "24 24" "$pw $ph"
# The tray's panel may have taken the keyboard as it came: the user clicks
# into the lens first.
xdotool mousemove $((x + 100)) $((y + 100)) click 1
wait_for 5 prints "$WINDOW" active || true
lens_keys Escape
wait_shown_count 0 ' 倍$' 10 || true
wait_for 5 prints "not listed" listed || true
expect_eq "hidden with a tray: off the screen, not minimised" "not listed" "$(listed)"
expect_eq "... not minimised" no "$([ "$(wm_state)" = Iconic ] && echo yes || echo no)"
finish
