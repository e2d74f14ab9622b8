# Runs a test script inside a headless Wayland desktop: sway (wlroots, its
# headless back end, software rendering) with XWayland, PipeWire and the
# desktop portals, on a session bus of its own. sway will not run as root,
# so the session runs as the unprivileged user the set-up made; everything
# it writes stays in a folder of the run under build/.
#   session.sh OUTPUT_SCALE SCRIPT [ARGS...]
# Environment: WAYLAND_TEST_USER, SESSION_DIR (made afresh), and what the
# script needs (VIZZEL_EXE, HELPERS), passed on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scale=$1 script=$2
shift 2
user=${WAYLAND_TEST_USER:-vizzel-wayland}
id "$user" >/dev/null 2>&1 || { echo "session: no user $user (the set-up makes it)" >&2; exit 1; }
rm -rf "$SESSION_DIR"
mkdir -p "$SESSION_DIR/runtime" "$SESSION_DIR/screenshots"
cat > "$SESSION_DIR/sway.conf" <<CONF
xwayland force
output HEADLESS-1 resolution $((1280 * scale))x$((800 * scale)) scale $scale bg #3366cc solid_color
default_border none
default_floating_border none
focus_follows_mouse no
# A window that asks for the keyboard gets it (the lens back from its
# refresh, a notification icon's menu), as on the desktops people use.
focus_on_window_activation focus
# The lens floats, as on any desktop where it is used.
for_window [class="vizzel"] floating enable
# The portals started by the bus see the session.
exec dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR XDG_SESSION_TYPE
exec sh -c 'echo "export DISPLAY=\$DISPLAY WAYLAND_DISPLAY=\$WAYLAND_DISPLAY SWAYSOCK=\$SWAYSOCK" > "$SESSION_DIR/session.env"'
CONF
chown -R "$user" "$SESSION_DIR"
chmod 700 "$SESSION_DIR/runtime"
# The session gets only what it needs: no display, bus or folders of the
# caller. It runs in a session (setsid) of its own, so that whatever is left
# of it at the end (the portals the bus started, say) is found and ended,
# and nothing else of the same user (another checkout's run).
setsid --wait bash -c 'echo $$ > "$0"; exec "$@"' "$SESSION_DIR/session.id" \
  runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$SESSION_DIR" LANG=ja_JP.UTF-8 \
  XDG_RUNTIME_DIR="$SESSION_DIR/runtime" TMPDIR="$SESSION_DIR" XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  SESSION_DIR="$SESSION_DIR" SCREENSHOTS="$SESSION_DIR/screenshots" OUTPUT_SCALE="$scale" \
  VIZZEL_EXE="$VIZZEL_EXE" HELPERS="$HELPERS" \
  dbus-run-session -- bash "$here/in_session.sh" "$script" "$@" 3>&1 >"$SESSION_DIR/session.log" 2>&1 || rc=$?
sid=$(cat "$SESSION_DIR/session.id")
pkill -KILL -s "$sid" 2>/dev/null || true
for _ in $(seq 50); do pgrep -s "$sid" >/dev/null || break; sleep 0.1; done
# The bus's and the portals' own messages are kept apart (the test writes to
# descriptor 3); shown on a failure.
if [ "${rc:-0}" != 0 ]; then
  echo "session: the bus and the desktop said (the end of $SESSION_DIR/session.log):"
  grep -v 'dbus-daemon\[' "$SESSION_DIR/session.log" | tail -20
fi
exit "${rc:-0}"
