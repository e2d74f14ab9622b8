# Nothing of the program runs while a shot is awaited from the desktop's
# portal, and a refused shot leaves the lens as it was. With the portal's
# backend of the tests' own and a notification area over D-Bus (as KDE
# Plasma's panel offers it):
# - a left-right mirror, then a stay-in-front refresh the portal refuses:
#   the lens still shows the mirrored shot it had (not flipped back);
# - the icon's menu asked for while a refresh waits for a slow answer opens
#   once the refresh is over, and "画面から隠す(&H)" chosen there hides the
#   lens for good (the refresh does not show it again), "復帰" brings it back.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lens_view.sh"
source "$(dirname "$0")/fake_portal.sh"
"$HELPERS/fake_status_notifier_watcher" >"$SESSION_DIR/watcher.out" 2>"$SESSION_DIR/watcher.log" &
BACKDROP_PIDS+=($!)
wait_for 10 owned org.kde.StatusNotifierWatcher || { echo "FAIL: the notification area did not start"; exit 1; }

VIZZEL_PORTAL_WAIT=10 "$VIZZEL_EXE" 2>"$SESSION_DIR/vizzel.log" &
PROGRAM_PID=$!
WINDOW=$(find_window " 倍$" 20)
[ -n "$WINDOW" ] || { echo "FAIL: no lens window"; cat "$SESSION_DIR/vizzel.log"; exit 1; }
wait_for 10 about_shows || echo "FAIL: the about panel did not show"
lens_keys Return
wait_for 10 eval '[ -s "$SESSION_DIR/watcher.out" ]' || echo "FAIL: the icon did not register"
icon=$(head -n 1 "$SESSION_DIR/watcher.out")
# The panel's right click on the icon, and the menu it opens: "id x y".
icon_menu() {
  local before
  before=$(unnamed_windows)
  dbus-send --session --type=method_call --dest="$icon" /StatusNotifierItem \
    org.kde.StatusNotifierItem.ContextMenu int32:640 int32:400
  wait_menu "$before" "${1:-5}"
}

# Mirrored left-right (F1, T, S); then a refresh the portal refuses. The
# view is read where the lens is when it has settled: sway may place the lens
# again as it shows it after the refresh.
menu_by_keys --window "$WINDOW" F1 >/dev/null
menu_by_keys t >/dev/null
xdotool key s
move_elsewhere
mirrored_view() { [ "$(shown_view)" = "$(expected_view 0 1)" ]; }
wait_for 10 mirrored_view || true
expect_eq "the mirror: the shot flipped left to right (client at $(client_area "$WINDOW"))" "$(expected_view 0 1)" \
  "$(shown_view mirrored)"
answer refuse
refresh || echo "FAIL: no refresh"
expect_box "refused" 20
wait_for 10 prints 1 shown_count " 倍$" || true
# (Moved: the view is drawn anew from the shot it holds.)
move_elsewhere
wait_for 10 mirrored_view || true
expect_eq "refused: the shot still flipped (client at $(client_area "$WINDOW"))" "$(expected_view 0 1)" \
  "$(shown_view refused)"

# A refresh that waits for a slow answer (2.5 s); the icon's menu asked for
# meanwhile.
answer slow
n=$(requests)
sway_command '[title="^pattern$"] focus'
wait_for 20 eval '[ "$(requests)" -gt '"$n"' ]' || echo "FAIL: no refresh"
asked=$SECONDS
read -r menu _ < <(icon_menu 10)
[ -n "${menu:-}" ] || { echo "FAIL: no menu from the icon ($(grim "$SCREENSHOTS/no_icon_menu.png"))"; exit 1; }
expect_eq "the menu opens after the refresh: the lens is back" 1 "$(shown_count ' 倍$')"
expect_eq "the menu waited for the portal's answer" yes "$([ $((SECONDS - asked)) -ge 1 ] && echo yes || echo no)"
answer double
xdotool key h
wait_shown_count 0 ' 倍$' 10 || true
sleep 4  # beats of the refresh timer: the hidden lens stays hidden
expect_eq "hidden from the icon's menu, and it stays hidden" 0 "$(shown_count ' 倍$')"
# Every item above "復帰" is greyed while the lens is hidden: Down lands on it.
read -r menu _ < <(icon_menu)
[ -n "${menu:-}" ] && xdotool key Down Return
wait_shown_count 1 ' 倍$' 10 || true
expect_eq "back with 復帰 from the icon's menu" 1 "$(shown_count ' 倍$')"
stop_program
wait_for 5 no_files || true
expect_eq "the backend's files deleted once read" "" "$(ls "$fake" | grep -v '^mode$')"
finish
