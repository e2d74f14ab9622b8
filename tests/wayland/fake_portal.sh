# The Wayland session's screenshot portal with a backend of the tests' own
# (fake_screenshot_portal.cpp), which answers each request as `answer` last
# said, and the helpers of the tests that use it. Sourced by a test script,
# which starts the program itself.
WINE_LOADER=env
fake="$SESSION_DIR/fake" portals="$SESSION_DIR/portals"
mkdir -p "$fake" "$portals"
# The portal picks the backends of its desktop (sway) from this folder: the
# fake for screenshots, GTK's for the access questions it also wants.
cat > "$portals/vizzel-fake.portal" <<PORTAL
[portal]
DBusName=jp.vizzel.test.FakeScreenshotPortal
Interfaces=org.freedesktop.impl.portal.Screenshot;
UseIn=sway
PORTAL
cp /usr/share/xdg-desktop-portal/portals/gtk.portal "$portals/"
answer() { echo "$1" > "$fake/mode"; }
answer double
"$HELPERS/fake_screenshot_portal" "$fake" 1280 800 2>"$SESSION_DIR/fake.log" &
BACKDROP_PIDS+=($!)
wait_for 10 owned jp.vizzel.test.FakeScreenshotPortal || { echo "FAIL: the fake portal did not start"; exit 1; }
XDG_DESKTOP_PORTAL_DIR="$portals" /usr/libexec/xdg-desktop-portal --replace >"$SESSION_DIR/portal.log" 2>&1 &
BACKDROP_PIDS+=($!)
wait_for 10 owned org.freedesktop.portal.Desktop || { echo "FAIL: the portal did not start"; exit 1; }
# A Wayland program's window to give the keyboard to, so that the lens
# refreshes its shot.
QT_QPA_PLATFORM=wayland "$HELPERS/pattern_window" </dev/null 2>"$SESSION_DIR/pattern.log" &
BACKDROP_PIDS+=($!)
sleep 1

requests() { grep -c '^fake portal: request' "$SESSION_DIR/fake.log"; }
box() { find_window '^Vizzel$' "$1"; }
# Waits for the error box, checks it, and answers it as the user would.
expect_box() {  # what seconds
  local b
  b=$(box "$2")
  expect_eq "$1: the error box" yes "$([ -n "$b" ] && echo yes || echo no)"
  [ -n "$b" ] || return 0
  import -window "$b" "$SCREENSHOTS/box_${1// /_}.png" 2>/dev/null || true
  sway_command '[title="^Vizzel$"] focus'
  xdotool key Return
  wait_shown_count 0 '^Vizzel$' 10 || true
}
# Another window takes the keyboard, so that the lens refreshes its shot;
# returns once the portal has been asked again (false after 20 s).
refresh() {
  local n
  n=$(requests)
  sway_command '[title="^pattern$"] focus'
  wait_for 20 eval '[ "$(requests)" -gt '"$n"' ]'
}
shows_pattern() { [ "$(shown_view)" = "$(expected_view)" ]; }
# Moves the lens, as the desktop moves a window: the view then shows the
# shot through the view mapping of the new place. (Shown again after a
# refresh, the lens shows the shot from its bare place instead, and sway
# puts it back in the middle of the screen.)
place=0
move_elsewhere() {
  place=$((1 - place))
  move_lens $((301 + 10 * place)) $((203 + 4 * place))
}
grey="128,128,128 128,128,128 128,128,128 "
no_files() { [ -z "$(ls "$fake" | grep -v '^mode$')" ]; }

