# The compact round lens of the Linux program while a window manager starts
# after the lens and ends again (a desktop session that brings its own, a
# manager restarted): the shape follows the frame the window has at each
# moment, the circle and a strip of title bar with a manager, the circle and
# the client's strip without one; the desktop shows everywhere else.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../../scripts/display.sh"
trap 'cleanup; window_manager_stop' EXIT
unique_pattern_on_root
# The backdrop is framed once the manager runs: the screen before the lens
# starts is the reference while it runs.
start_native_lens
xdotool mousemove 400 300 key Return
# F1, C for the compact lens, E for round, the second size (100 x 100).
menu_by_keys F1 >/dev/null
menu_by_keys c >/dev/null
menu_by_keys e >/dev/null
xdotool key Down Return

# The shape at this moment: the circle 4 pixels into the client (100 x 100),
# a strip along the top 200 - 4 pixels wide from the frame's left edge,
# nothing else. The desktop there is the backdrop's pattern, wherever a
# manager put the backdrop's own client.
check_shape() {  # what
  local x y bx by ft shot frame i k what
  # A manager that starts makes the backdrop the active window: the lens's
  # stay-in-front refresh takes it off the screen for a moment first.
  wait_for 15 lens_in_front || true
  read -r x y _ _ < <(client_area "$WINDOW")
  read -r bx by _ < <(client_area "$(find_window backdrop 5)")
  frame=$(xprop -id "$WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  IFS=, read -r _ _ ft _ <<<"${frame:-0,0,0,0}"
  desktop() { unique_pixel $(($1 - bx)) $(($2 - by)); }
  wait_pixel $((x + 150)) $((y + 50)) "$(desktop $((x + 150)) $((y + 50)))" 10 || true
  shot=$(screenshot "native_shape_${1// /_}")
  expect_eq "$1: inside the circle, the lens" no \
    "$([ "$(pixel "$shot" $((x + 54)) $((y + 54)))" = "$(desktop $((x + 54)) $((y + 54)))" ] && echo yes || echo no)"
  for p in "6 6 the corner outside the circle" "150 50 right of the circle" "54 120 below the circle" \
           "206 1 beyond the strip" "206 $((-ft / 2)) the title bar beyond the strip"; do
    read -r i k what <<<"$p"
    [ "$k" -lt 0 ] || [ "$what" != "the title bar beyond the strip" ] || continue
    expect_eq "$1: $what, the desktop" "$(desktop $((x + i)) $((y + k)))" "$(pixel "$shot" $((x + i)) $((y + k)))"
  done
  [ "$ft" -gt 0 ] || return 0
  expect_eq "$1: the strip shows the title bar" no \
    "$([ "$(pixel "$shot" $((x + 100)) $((y - ft / 2)))" = "$(desktop $((x + 100)) $((y - ft / 2)))" ] && echo yes || echo no)"
}
# Shown, and, under a manager, the active window (so no refresh is due),
# still so a beat of the refresh timer later.
lens_in_front() {
  local i
  for i in 1 2; do
    [ "$i" = 1 ] || sleep 1.2
    xwininfo -id "$WINDOW" | grep -q IsViewable || return 1
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || continue
    [ "$(($(xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }')))" = "$WINDOW" ] || return 1
  done
}
check_shape "no window manager"
window_manager_start
wait_for 10 eval 'xprop -id "$WINDOW" _NET_FRAME_EXTENTS | grep -q =' || true
check_shape "a window manager started after the lens"
window_manager_stop
wait_for 10 eval '! xprop -id "$WINDOW" _NET_FRAME_EXTENTS | grep -q =' || true
check_shape "the window manager ended"
finish
